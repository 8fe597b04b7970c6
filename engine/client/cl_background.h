// The names behind the main menu: the background map of the highest
// chapter the player has unlocked (scripts/ChapterBackgrounds.txt), and the
// product image shown while the engine starts and loads.
#pragma once

// Writes the background map's name into the buffer: "background01" unless
// the chapter file names another for the chosen chapter.
void CL_GetMainMenuBackgroundMap(char *pName, int nSize);
// 1 or 2: "-startup" (clamped), else chosen from the clock; fixed for the
// life of the process after the first call.
int CL_GetStartupImageNumber();
// "console/marrowfen_product_<n>", with "_widescreen" on a wide display.
void CL_GetBackgroundImageName(char *pName, int nSize);
