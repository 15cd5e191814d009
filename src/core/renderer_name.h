#pragma once
// What draws the pictures: the driver's GL_RENDERER string. A browser names its WebGL only in
// general terms, and gives the name of the renderer beneath it through its debug extension,
// where it has one; that name is given there. Never null.
const char* rendererName();
