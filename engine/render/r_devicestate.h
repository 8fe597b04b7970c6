// The renderer's states the game server and the relay read. Until the
// renderer runs on a device of its own, the device is always present and
// high-dynamic-range rendering is off.
#pragma once

// The renderer has released its device resources (single-player simulation
// stops meanwhile).
bool RenderDeviceReleased();
// The material system's hardware configuration renders in HDR.
bool HardwareConfigHDR();
