// What the map objects take from the layers above the world: the script runner that runs an
// object's script, and the player's hover state that outlines the object under the mouse cursor.
// Their owners put their calls in at start-up (SetObjHooks); until then an object's script is
// not run and no object is under the cursor.
#pragma once

struct TObjHooks {
  // The script runner (TScriptRunner).
  void (*scriptSetOwnerObj)(int slot);   // SetOwnerObj: the map object that starts the script
  void (*scriptSetMapDir)();             // SetMapScriptDir: the current map's script directory
  void (*scriptPush)(const char* file);  // Push: queues the file (an empty name does nothing)

  // The player (TPlayer).
  int (*hoverObject)();  // the map object under the mouse cursor (m_sObjIdx), 0 none
};

// Every member must be set; null puts the defaults back.
void SetObjHooks(const TObjHooks* hooks);
const TObjHooks& ObjHooks();
// The defaults, for owners that fill only their own members.
const TObjHooks& DefaultObjHooks();
