// A picture drawn again in the frame that drew it already (the panels drawn a second time to
// settle their look): while a TDrawingAgain lives, what steps as it is drawn (an image's loop)
// shows what it showed in the frame's first draw and steps nothing.
#pragma once

bool DrawingAgain();

class TDrawingAgain {
 public:
  TDrawingAgain();
  ~TDrawingAgain();
  TDrawingAgain(const TDrawingAgain&) = delete;
  TDrawingAgain& operator=(const TDrawingAgain&) = delete;

 private:
  bool m_bWas;
};
