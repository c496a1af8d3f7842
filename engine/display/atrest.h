// The world drawn at rest: the frame the panels come up over, drawn as no pointer had ever been
// over it. While a TAtRest lives, what the pointer lights draws as it does with the pointer
// elsewhere (a button's hover frame, a person's outline, the goods' labels), and what only
// passes over the world (tips, boxes, the pointer) is left out by the frame that draws it.
#pragma once

bool DrawingAtRest();

class TAtRest {
 public:
  TAtRest();
  ~TAtRest();
  TAtRest(const TAtRest&) = delete;
  TAtRest& operator=(const TAtRest&) = delete;

 private:
  bool m_bWas;
};
