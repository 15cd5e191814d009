#include "core/renderer_name.h"

#include "core/gl_api.h"

const char* rendererName()
{
#if defined(__EMSCRIPTEN__)
    constexpr GLenum unmaskedRenderer = 0x9246;
    if (const GLubyte* name = glGetString(unmaskedRenderer))
        return reinterpret_cast<const char*>(name);
    glGetError();  // the query's INVALID_ENUM, where the browser has no such extension
#endif
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}
