// Engine start-up and shutdown.
#pragma once

int InitGame();
void ExitGame();
