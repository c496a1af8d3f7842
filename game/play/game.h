// The play screen of game states 1 (play) and 10 (script only): the view rectangle, the frame
// pacing and frame skipping, the fade-in of the scene, the letterbox mode that scripts switch on
// for cut scenes, and the enemy life bar. One frame runs the world's update every frame and
// draws when the 31 ms draw tick is due. The panel, selection and duel states reuse parts of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app.h"

struct TMessage;
class TsBmp16;

class TGame {
 public:
  static constexpr uint32_t kTickMs = 31;           // the update and draw tick
  static constexpr uint32_t kEnemyShownMs = 10000;  // the enemy bar's life after it was set

  // Entry of states 1 and 10, also after a window move and at the end of the start: view and
  // full rectangle the screen (the view less 100 pixels at top and bottom in wide-screen mode);
  // the map takes the full rectangle as its view, the map picture the view.
  void Enter();
  // The enemy bar's layout from <Set>\<Gui>\Blood\Anemy.ini [Init] Left, Top, Width, Height;
  // "Don't Open the file of Anemy blood dialog !" and the built-in layout without it.
  void LoadEnemyBar();

  // Current tick = now; 31 ms after the last tick both update and draw become due.
  void Tick();
  // One frame of world logic in its fixed order, ending with the script runner.
  void Update();
  // Every waiting message to the little map (while shown; one it takes ends the pumping for this
  // frame), OnMessage, the player and the HUD.
  void PumpMessages();
  void OnMessage(const TMessage& m);
  // Shift + F11 writes the debug log.
  void OnKeyDown(uint32_t key, uint32_t modifiers);
  // The frame rate from the frame timer; with LockFrame held to 40 a second.
  void FrameTiming();
  // 0: skip this frame. AutoSkipFrm retunes the skip target at each finished second of frames.
  int SkipFrame();
  // The same, with the rate of a finished second given (0: none finished), for the retune.
  int SkipFrameWith(int secondDone, uint32_t rate);
  // Frame timing, skipping, the depth build, and the full frame when draw is due.
  void Draw();
  // The drawn part of a due frame up to the render target: the play screen's world
  // (WorldFrame::Draw) into the back buffer, then the back buffer to the render target.
  void DrawScene();
  // Update, then Draw while the state is still 1.
  void PlayFrame();
  // The bar of the enemy set by the player's hover probe: gone 10 s after it was set, or once
  // its record is no longer the character that was set (removed, cleared, a new map, a reused slot).
  void DrawEnemyBar();
  // Sets the enemy shown in the bar (0: none) at the current tick.
  void SetEnemy(int index);
  // The player's hover probe points at a hostile character: the bar takes it when it is not the
  // one last set, so a bar gone after its 10 s comes back for another character, or for this
  // one after another.
  void HoverEnemy(int index);
  // Clears it when it is the one shown (a character that dies).
  void ClearEnemy(int index);
  int GetEnemy();

  // Re-applies the light levels after a change of MainLum or FadeLum.
  void Relight();

  // Saving and loading (game/play/gamesave.cpp; game/play/gamesave.h says more).
  int NewGame();
  // During the start: whether the script a new game queues is there and reads whole
  // (ScriptFileReadable): 0, with "NewGame.txt Load fail !", ends the start.
  static int CheckNewGameScript();
  int Load(int slot);
  // shot: the slot's screenshot, written with its package and description as one unit (the save
  // screen's); null writes none and leaves the slot's shot as it is.
  int Save(int slot, TsBmp16* shot = nullptr);
  // savedGame: the object file is a saved game's, which holds every object that was live, the
  // map's own among them, and takes their place (TObjSet::Restore); else it is a new game's,
  // read as LoadObj reads one, keeping the map's Kind-0 objects.
  int LoadState(const char* file, int savedGame = 0);
  int SaveState(const char* file);
  void Clear();

  // Wide screen (letterbox).
  void OpenWideScreen();
  void SetWideScreenBars(int h);
  void EnableWideScreen();
  void DisableWideScreen();
  // Letterbox mode off without a script: the flag off, the play view, the map picture and the
  // clouds' and snow's viewport the full screen (a new game, a load). The HUD's bars are left
  // to the caller.
  void EndWideScreen();

  // The fade-in: while on, every drawn frame raises FadeLum by 2 until it is full (a new game and
  // a loaded one set it after putting FadeLum at 0).
  void SetFadeIn(int on) { m_bFadeIn = on ? 1 : 0; }

  void SetDeveloperSwitch(uint32_t value) { m_dwDeveloper = value; }
  uint32_t GetDeveloperSwitch() const { return m_dwDeveloper; }

  plat::Rect m_rcView{};
  plat::Rect m_rcFull{};
  int16_t m_sSkipTarget = 0;
  int16_t m_sSkipCount = 0;
  uint32_t m_dwFps = 30;
  uint32_t m_dwFrameCount = 30;
  uint32_t m_dwSecondStart = 0;
  uint32_t m_dwLetterboxColour = 0;
  uint32_t m_bFadeIn = 0;
  int16_t m_sEnemy = 0;
  uint32_t m_dwEnemyTick = 0;
  // The 31 ms tick is due this frame (set by Tick, cleared at the end of Update): the map's
  // shake, the objects' fades and sounds, the characters' steps and effects and the flights'
  // motion advance only then.
  uint32_t m_bUpdateDue = 0;
  uint32_t m_bDrawDue = 0;
  uint32_t m_dwNow = 0;
  uint32_t m_bWideScreen = 0;
  uint32_t m_dwLastTick = 0;
  int16_t m_sBarLeft = 300, m_sBarTop = 20, m_sBarWidth = 200, m_sBarHeight = 20;
  uint32_t m_dwBarColour = 0;
  uint32_t m_dwDeveloper = 0;

 private:
  void PlaceScreens(const plat::Rect& mapView, const plat::Rect& pictureView);
  // Before a save packs the working directory: the game was set up whole, no reader found a file
  // of the working directory there and not whole since (engine/data/readfault.h), every map
  // asked for since loaded whole, and the files the owners wrote read whole as a load of the slot
  // reads them; each file that fails is logged.
  int WorkFilesWhole();
  // Whether the record of the enemy set is still that character.
  int EnemyStillThere() const;

  // Who the enemy was when set: the record's name and the map load it was set in.
  char m_szEnemyName[32] = {};
  int16_t m_sLastEnemy = 0;  // the one last set; an expired bar keeps it
  int32_t m_nEnemyLoad = 0;
  // The files the game's setting up (the new game's copy of \Ini\GameInit, or a slot's files
  // moved into the working directory) left missing, cut or unreadable there. While any is named
  // the game is not one that can be saved: every save is refused, until a load sets a game up
  // whole.
  std::vector<std::string> m_SetUpShort;
  // The map's short loads when the game was set up: one more since, and the game lacks the
  // ground it was to stand on, or objects of it.
  int m_nSetUpMapFails = 0;
  // The view a saved game was saved with ([State] CameraX, CameraY), put back once its player has
  // loaded (which centres the view on him); -1 for a game.ini that holds none.
  int32_t m_nLoadCameraX = -1, m_nLoadCameraY = -1;
};

extern TGame gc_Game;

// Puts the play screen's entries in the engine's tables and the options' skip target.
struct TGameLayers;
void InstallPlayLayers(TGameLayers& layers);
