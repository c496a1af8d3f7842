// The characters' entries in the tables of the layers below: the map's calls into the character
// set, and the character set's release at the game's end.
#pragma once

struct TGameLayers;
struct TMapHooks;

// The map's character entries (npcClear, npcBlockAt, npcFindOtherAt, npcDrawAt, npcDraw,
// npcUnfreezeAll); the other members stay as they are.
void FillNpcMapHooks(TMapHooks& hooks);
// startup.charactersFree: every character, the template, the flying objects and the flight
// definitions released before the map and the libraries go.
void InstallCharacterLayers(TGameLayers& layers);
