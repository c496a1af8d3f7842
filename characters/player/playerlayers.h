// The player's entries in the tables of the layers below and beside it: the map's player calls,
// the goods' hover slot and the release at the game's end.
#pragma once

struct TGameLayers;
struct TMapHooks;
struct TObjHooks;

// gc_GoodsHooks.GetHoverGoods.
void InstallPlayerLinks();
// The map's player members (playerEnableInput, playerLeaveFight, playerTileOffset,
// playerDrawHoverLabel); the other members stay as they are.
void FillPlayerMapHooks(TMapHooks& hooks);
// The map objects' player member (hoverObject).
void FillPlayerObjHooks(TObjHooks& hooks);
// startup.charactersFree: the player released (TPlayer::ReleaseAll), then every character and the template released.
// After InstallCharacterLayers, whose entry it takes over.
void InstallPlayerLayers(TGameLayers& layers);
