#pragma once

// The window messages that the program's message maps name, with their Windows numbers. Only
// the framework and the dialogs' message maps speak in them: the backends hear typed calls.

inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
