#!/usr/bin/env bash
# Resident memory of a running process summed per mapping (from /proc/<pid>/smaps), largest first, in MB.
# Usage: tools/bench/smaps.sh PID [TOP]   (TOP rows, 40 by default; the total and VmHWM close the list)
#        PARTS=1 tools/bench/smaps.sh PID  (summed by part instead: heap, runtime, SDL, sound, X11, ...)
set -euo pipefail
pid=$1
top=${2:-40}
awk -v parts="${PARTS:-0}" '
function part(n) {
    if (n == "[heap]") return "heap"
    if (n == "[anon]" || n ~ /^\[stack|^\[v/) return "other anonymous memory (stacks, mappings of large blocks)"
    if (n ~ /SYSV/) return "X shared-memory window image"
    if (n ~ /tileloop/) return "the tileloop binary"
    if (n ~ /libcrypto|libssl|libcurl|gnutls|nettle|hogweed|gmp|krb5|k5crypto|gssapi|ldap|lber|sasl|ssh2|rtmp|nghttp|idn2|psl|p11-kit|tasn1|unistring|brotli|keyutils|com_err|libdb-/) return "libcrypto, libcurl and their TLS, Kerberos, LDAP, SSH libraries"
    if (n ~ /libstdc\+\+|libc\.so|libm\.so|libgcc_s|ld-linux/) return "C and C++ runtime"
    if (n ~ /libSDL2/) return "SDL2, SDL_image, SDL_ttf (SDL_mixer before)"
    if (n ~ /fluidsynth|modplug|instpatch|gomp|readline|tinfo|xmp|wavpack|jack|libopusfile|libmpg123|libFLAC|libvorbis|libogg|libopus|sndfile|mp3lame|samplerate|libasound|pulse|gcrypt|gpg-error|libsystemd|liblz4|libcap/) return "sound: ALSA, PulseAudio and their codec libraries (SDL_mixer codecs before)"
    if (n ~ /libX|libxcb|libxkb|libdecor|wayland|libdrm|libgbm|libdbus|libbsd|libmd\.so/) return "X11, xcb, wayland, drm, D-Bus"
    if (n ~ /harfbuzz|freetype|glib|gobject|png|libz\.so|zstd|lzma|bz2|jpeg|tiff|webp|Lerc|jbig|deflate|graphite|pcre|expat|avif|dav1d|aom|yuv|gav1|rav1e|svt|LC_|locale/) return "text and image libraries, locale"
    return "the rest"
}
/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
/^Rss:/ { key = parts ? part(name) : name; rss[key] += $2; total += $2 }
END {
    for (n in rss) printf "%8.2f  %s\n", rss[n] / 1024, n
    printf "%8.2f  TOTAL\n", total / 1024 > "/dev/stderr"
}' "/proc/$pid/smaps" 2>"/tmp/smaps_total.$$" | sort -rn | head -n "$top"
cat "/tmp/smaps_total.$$"; rm -f "/tmp/smaps_total.$$"
awk '/VmHWM|VmRSS/ {printf "%8.2f  %s\n", $2 / 1024, $1}' "/proc/$pid/status"
