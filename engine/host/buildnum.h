// The engine's build number: days from a fixed origin to the build's date.
#pragma once

// The build number of this engine, from its fixed build date "May  9 2012".
int GetBuildNumber();
// The rule on any date text "Mmm dd yyyy" (the compiler's date form). Month
// names compare without case; an unknown month counts as December. Text
// shorter than the form counts its missing fields as 0.
int ComputeBuildNumber(const char *pDate);
