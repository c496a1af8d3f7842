/*
 * Carries out the player's changes to the magic list and tells the screens about them. AddMagic
 * and MagicLevelUp show a line and post the event only on success, while DelMagic and
 * SetMagicLevel post whatever the list answered. The list, selection and links belong to the
 * caller and are changed in place.
 */
#include "characters/magic/playermagic.h"

#include <string>

#include "characters/magic/magiclist.h"
#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "screens/messages/message.h"

namespace {

constexpr uint32_t kMagicChanged = 1001;

void PostChanged() { gc_MsgQueue.Post(0, kMagicChanged); }

// "%s%s" of the slot's name and a message text.
void ShowWithText(const TMagicList& list, int slot, int16_t text) {
  const TMagicSlot* s = list.Get(slot);
  if (!s) return;
  const char* t = gc_MessageList.Get(text);
  // Without a message text the line is the name alone.
  const std::string line = std::string(s->Name) + (t ? t : "");
  gc_GuiMessage.ShowLine(line.c_str());
}

}  // namespace

int TPlayerMagic::AddMagic(int slot, const char* name) {
  const int got = list.Add(slot, name);
  if (got) {
    ShowWithText(list, got, 4);
    PostChanged();
  }
  return got;
}

void TPlayerMagic::ClearMagic() {
  list.Clear();
  magicSelect = -1;
  for (int i = 0; i < 3; ++i) magicLinks[i] = 0;
}

void TPlayerMagic::DelMagic(const char* name) {
  list.Remove(name);
  PostChanged();
}

void TPlayerMagic::MagicLevelUp() {
  // The -1 that ClearMagic leaves in magicSelect stops here.
  if (magicSelect < 1 || !list.LevelUp(magicSelect)) return;
  ShowWithText(list, magicSelect, 5);
  PostChanged();
}

void TPlayerMagic::SetMagicLevel(const char* name, int level) {
  list.SetLevel(list.FindByName(name), level);
  PostChanged();
}

void TPlayerMagic::SetMagicLevelAt(int slot, int level) {
  if (!TMagicList::Valid(slot)) return;
  list.SetLevel(slot, level);
  PostChanged();
}
