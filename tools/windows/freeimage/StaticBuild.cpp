// What the static FreeImage of the Windows build adds to Debian's source. It initialises itself
// when the program loads and closes at exit, as the shared library does on Linux. The formats it
// is built without each register under their own name with nothing to load or save them, so the
// ids of the formats after them stay those FreeImage.h gives them.
#include "FreeImage.h"
#include "Plugin.h"

#define CLIFFHOP_NAME_ONLY_FORMAT(init, name, text)                            \
    static const char* DLL_CALLCONV init##Format() { return name; }            \
    static const char* DLL_CALLCONV init##Description() { return text; }       \
    void DLL_CALLCONV init(Plugin* plugin, int /*format_id*/) {                \
        plugin->format_proc = init##Format;                                    \
        plugin->description_proc = init##Description;                          \
    }

CLIFFHOP_NAME_ONLY_FORMAT(InitTIFF, "TIFF", "Tagged Image File Format (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitG3, "G3", "Raw fax format CCITT G.3 (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitEXR, "EXR", "ILM OpenEXR (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitJ2K, "J2K", "JPEG-2000 codestream (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitJP2, "JP2", "JPEG-2000 File Format (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitRAW, "RAW", "RAW camera image (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitWEBP, "WEBP", "Google WebP image format (not built in)")
CLIFFHOP_NAME_ONLY_FORMAT(InitJXR, "JPEG-XR", "JPEG XR image format (not built in)")
#ifdef FREEIMAGE_NO_JPEG
CLIFFHOP_NAME_ONLY_FORMAT(InitJPEG, "JPEG", "JPEG - JFIF Compliant (not built in)")
#endif

__attribute__((constructor)) static void initialiseAtLoad() { FreeImage_Initialise(FALSE); }
__attribute__((destructor)) static void closeAtExit() { FreeImage_DeInitialise(); }
