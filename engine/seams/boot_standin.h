// What the engine API's start-up calls that has no body yet: the host's
// pre-start-up configuration read. boot_standin.cpp answers until it lands.
#pragma once

void Host_ReadPreStartupConfiguration();
