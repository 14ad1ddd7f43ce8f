/* The Ogg Vorbis decoder (Debian's libstb-dev ships stb_vorbis's code inside its header): compiled once, as C
   and without the project's warnings, which are for our own code. platform/audio/OggFile.cpp uses it. */
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
