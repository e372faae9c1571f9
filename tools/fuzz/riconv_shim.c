/* R's converter entry points, for the fuzz targets, which run without R:
   on Linux R's own are these same calls to the C library's iconv. */
#include <iconv.h>
#include <stddef.h>

void *Riconv_open(const char *tocode, const char *fromcode) {
    return (void *) iconv_open(tocode, fromcode);
}

size_t Riconv(void *cd, const char **inbuf, size_t *inbytesleft,
              char **outbuf, size_t *outbytesleft) {
    return iconv((iconv_t) cd, (char **) inbuf, inbytesleft, outbuf, outbytesleft);
}

int Riconv_close(void *cd) {
    return iconv_close((iconv_t) cd);
}
