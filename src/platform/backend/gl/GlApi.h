#pragma once
// The OpenGL entry points: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL2) in the web
// build (TF_GLES), chosen at build time.
#ifdef TF_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
