/*
 * Releases the old pictures, then reads a record and loads its pictures, in that order because
 * LoadRes depends on the Kind and file name just read.
 */
#include "characters/npc/npctemplate.h"

#include "engine/data/inifile.h"
#include "engine/data/paths.h"

TNpcTemplate gc_NpcTemplate;

void TNpcTemplate::Load(const char* file) {
  if (m_bLoaded) Free();
  SetDataDir("\\ini\\npc");
  TIniFile ini;
  if (!file || !*file || !ini.Load(file)) return;
  Init(kIndex);
  TNpc::Load(ini, "INIT");
  LoadRes();
}

int TNpcTemplate::LoadRes() {
  Res().ReleaseAll();
  m_bLoaded = 0;
  Res().SetKind(m_byKind);
  if (!Res().Load(m_szNpcIni)) return 0;
  m_bLoaded = 1;
  return 1;
}

void TNpcTemplate::Free() {
  Res().ReleaseAll();
  m_bLoaded = 0;
}
