/*
 * Counts the logical processor cores the operating system reports as online, using GetSystemInfo
 * on Windows and sysconf elsewhere.
 */
#include "core/processor_count.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

unsigned processorCount()
{
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const long count = long(info.dwNumberOfProcessors);
#else
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    // sysconf gives -1 on failure, so any count below 1 becomes 1, keeping the result at least 1.
    return count > 0 ? unsigned(count) : 1u;
}
