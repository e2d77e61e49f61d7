/* xshot -- screenshots of the X screen and pixels read back from them, for the real-window tests.
 * One small process instead of ImageMagick's start-up for every screenshot and every pixel: the
 * tests take thousands of them.
 *
 *   xshot grab FILE.bmp            the root window as a 24-bit BMP
 *   xshot pixel FILE X Y           prints "r,g,b"
 *   xshot block FILE X Y W H       the W x H block at (X, Y) averaged down to 4 x 4 pixels, as
 *                                  " r g b r g b ... " (48 values, rows from the top)
 *   xshot rgb FILE [X Y W H]       the pixels (or the block's) as raw RGB bytes on stdout
 *
 * The readers take uncompressed 24- and 32-bit BMP files (what grab writes, and what ImageMagick
 * writes for an opaque picture). Anything else exits with status 3, so that the caller can read
 * the file another way; a point or block outside the picture exits with status 1. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { Unreadable = 3 };

static void put16(unsigned char *p, unsigned v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}
static void put32(unsigned char *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(v >> (8 * i));
}
static uint32_t get16(const unsigned char *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t get32(const unsigned char *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* The position of a mask's lowest bit and its width, to take a channel out of a pixel. */
static void maskShift(unsigned long mask, int *shift, int *bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}
static unsigned channel(unsigned long pixel, int shift, int bits) {
  if (bits <= 0) return 0;
  unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
  if (bits >= 8) return (unsigned)(v >> (bits - 8));
  return (unsigned)(v * 255 / ((1ul << bits) - 1));
}

/* Rows of the screen are read a band at a time into the same memory, and written as they come:
 * on a machine where every fresh page of memory is dear, a screenshot touches as few as it can.
 * The server serves nobody else meanwhile, so that the bands all show the same frame. */
enum { BandRows = 32 };

static int grab(const char *path) {
  /* Freed bands are kept for the next one instead of going back to the system. */
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xshot: cannot open the display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  const long w = attributes.width, h = attributes.height;
  const long stride = (w * 3 + 3) & ~3l;
  const size_t size = 54 + (size_t)(stride * h);
  size_t length = strlen(path);
  char *part = malloc(length + 6);
  unsigned char *row = calloc(1, (size_t)stride);
  if (!part || !row) {
    free(part);
    free(row);
    XCloseDisplay(display);
    return 1;
  }
  memcpy(part, path, length);
  memcpy(part + length, ".part", 6);
  /* Written beside and renamed: a reader never sees half a screenshot. */
  FILE *out = fopen(part, "wb");
  int ok = out != NULL;
  unsigned char header[54] = {'B', 'M'};
  put32(header + 2, (uint32_t)size);
  put32(header + 10, 54);
  put32(header + 14, 40);
  put32(header + 18, (uint32_t)w);
  put32(header + 22, (uint32_t)h); /* bottom-up */
  put16(header + 26, 1);
  put16(header + 28, 24);
  put32(header + 34, (uint32_t)(stride * h));
  if (ok) ok = fwrite(header, 1, sizeof header, out) == sizeof header;
  XGrabServer(display);
  /* From the bottom band up, each band's rows from its bottom up. */
  for (long bottom = h; ok && bottom > 0; bottom -= BandRows) {
    const long top = bottom > BandRows ? bottom - BandRows : 0;
    XImage *image = XGetImage(display, root, 0, (int)top, (unsigned)w, (unsigned)(bottom - top),
                              AllPlanes, ZPixmap);
    if (!image) {
      fprintf(stderr, "xshot: cannot read the screen\n");
      ok = 0;
      break;
    }
    int rs, rb, gs, gb, bs, bb;
    maskShift(image->red_mask, &rs, &rb);
    maskShift(image->green_mask, &gs, &gb);
    maskShift(image->blue_mask, &bs, &bb);
    const int direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && rs == 16 &&
                       gs == 8 && bs == 0 && rb == 8 && gb == 8 && bb == 8;
    for (long y = bottom - top - 1; ok && y >= 0; --y) {
      if (direct) {
        const unsigned char *src = (const unsigned char *)image->data + y * image->bytes_per_line;
        for (long x = 0; x < w; ++x) memcpy(row + 3 * x, src + 4 * x, 3);
      } else {
        for (long x = 0; x < w; ++x) {
          unsigned long pixel = XGetPixel(image, (int)x, (int)y);
          row[3 * x] = (unsigned char)channel(pixel, bs, bb);
          row[3 * x + 1] = (unsigned char)channel(pixel, gs, gb);
          row[3 * x + 2] = (unsigned char)channel(pixel, rs, rb);
        }
      }
      ok = fwrite(row, 1, (size_t)stride, out) == (size_t)stride;
    }
    XDestroyImage(image);
  }
  XUngrabServer(display);
  XCloseDisplay(display);
  if (out && fclose(out) != 0) ok = 0;
  if (ok && rename(part, path) != 0) ok = 0;
  if (!ok) {
    remove(part);
    fprintf(stderr, "xshot: cannot write %s\n", path);
  }
  free(part);
  free(row);
  return ok ? 0 : 1;
}

/* An open BMP file whose rows are read one at a time, as they are asked for. */
typedef struct {
  FILE *file;
  long width, height;
  int topDown, bytes; /* 3 or 4 bytes a pixel */
  int rs, rb, gs, gb, bs, bb;
  long offset, stride;
  unsigned char *raw;
} Bmp;

static int openBmp(const char *path, Bmp *bmp) {
  memset(bmp, 0, sizeof *bmp);
  bmp->file = fopen(path, "rb");
  if (!bmp->file) {
    fprintf(stderr, "xshot: cannot open %s\n", path);
    return 1;
  }
  unsigned char head[66];
  const size_t got = fread(head, 1, sizeof head, bmp->file);
  if (got < 54 || head[0] != 'B' || head[1] != 'M') return Unreadable;
  const uint32_t offset = get32(head + 10), header = get32(head + 14);
  const int32_t w = (int32_t)get32(head + 18), h = (int32_t)get32(head + 22);
  const uint32_t bpp = get16(head + 28), compression = get32(head + 30);
  if (header < 40 || w <= 0 || w > (1 << 16) || h == 0 || h < -(1 << 16) || h > (1 << 16) ||
      (bpp != 24 && bpp != 32))
    return Unreadable;
  bmp->rs = 16, bmp->rb = 8, bmp->gs = 8, bmp->gb = 8, bmp->bs = 0, bmp->bb = 8;
  if (compression == 3 && bpp == 32 && header >= 52 && got >= 66) { /* BI_BITFIELDS, masks inside */
    maskShift(get32(head + 54), &bmp->rs, &bmp->rb);
    maskShift(get32(head + 58), &bmp->gs, &bmp->gb);
    maskShift(get32(head + 62), &bmp->bs, &bmp->bb);
  } else if (compression != 0) {
    return Unreadable;
  }
  bmp->width = w;
  bmp->height = h < 0 ? -(long)h : h;
  bmp->topDown = h < 0;
  bmp->bytes = (int)bpp / 8;
  bmp->offset = offset;
  bmp->stride = ((long)w * bmp->bytes + 3) & ~3l;
  bmp->raw = malloc((size_t)bmp->stride);
  if (!bmp->raw) return 1;
  /* The pixels must all be there. */
  if (fseek(bmp->file, 0, SEEK_END) != 0 || ftell(bmp->file) < offset + bmp->stride * bmp->height)
    return Unreadable;
  return 0;
}

static void closeBmp(Bmp *bmp) {
  if (bmp->file) fclose(bmp->file);
  free(bmp->raw);
}

/* Row y (from the top), pixels x0 .. x0 + n - 1, as RGB. */
static int readRow(Bmp *bmp, long y, long x0, long n, unsigned char *rgb) {
  const long stored = bmp->topDown ? y : bmp->height - 1 - y;
  if (fseek(bmp->file, bmp->offset + stored * bmp->stride + x0 * bmp->bytes, SEEK_SET) != 0 ||
      fread(bmp->raw, (size_t)bmp->bytes, (size_t)n, bmp->file) != (size_t)n)
    return 1;
  for (long x = 0; x < n; ++x) {
    const unsigned char *px = bmp->raw + x * bmp->bytes;
    if (bmp->bytes == 3) {
      rgb[3 * x] = px[2];
      rgb[3 * x + 1] = px[1];
      rgb[3 * x + 2] = px[0];
    } else {
      const uint32_t pixel = get32(px);
      rgb[3 * x] = (unsigned char)channel(pixel, bmp->rs, bmp->rb);
      rgb[3 * x + 1] = (unsigned char)channel(pixel, bmp->gs, bmp->gb);
      rgb[3 * x + 2] = (unsigned char)channel(pixel, bmp->bs, bmp->bb);
    }
  }
  return 0;
}

static int number(const char *text, long *value) {
  char *end;
  *value = strtol(text, &end, 10);
  return *text && !*end;
}

static int inside(const Bmp *p, long x, long y, long w, long h) {
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= p->width && y + h <= p->height;
}

/* The block averaged down to 4 x 4: each output pixel is the mean of the area it covers, parts
 * of pixels counted by the part they cover. In units of a quarter pixel, output column i covers
 * [i w, (i + 1) w) and pixel x covers [4 x, 4 x + 4); rows alike. */
static int block(Bmp *bmp, long x0, long y0, long w, long h) {
  double sum[4][4][3];
  memset(sum, 0, sizeof sum);
  unsigned char *rgb = malloc((size_t)w * 3);
  if (!rgb) return 1;
  for (long y = 0; y < h; ++y) {
    if (readRow(bmp, y0 + y, x0, w, rgb)) {
      free(rgb);
      return 1;
    }
    for (int oy = 0; oy < 4; ++oy) {
      const long top = oy * h, bottom = (oy + 1) * h;
      const long ya = y * 4 > top ? y * 4 : top, yb = y * 4 + 4 < bottom ? y * 4 + 4 : bottom;
      if (yb <= ya) continue;
      for (int ox = 0; ox < 4; ++ox) {
        const long left = ox * w, right = (ox + 1) * w;
        for (long x = left / 4; x * 4 < right; ++x) {
          const long xa = x * 4 > left ? x * 4 : left, xb = x * 4 + 4 < right ? x * 4 + 4 : right;
          const double weight = (double)((xb - xa) * (yb - ya));
          for (int c = 0; c < 3; ++c) sum[oy][ox][c] += weight * rgb[3 * x + c];
        }
      }
    }
  }
  free(rgb);
  for (int oy = 0; oy < 4; ++oy)
    for (int ox = 0; ox < 4; ++ox)
      for (int c = 0; c < 3; ++c) printf(" %d", (int)(sum[oy][ox][c] / (double)(w * h) + 0.5));
  printf(" \n");
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 3 && !strcmp(argv[1], "grab")) return grab(argv[2]);
  long v[4] = {0, 0, 0, 0};
  int want = -1;
  if (argc >= 3 && !strcmp(argv[1], "pixel")) want = 2;
  if (argc >= 3 && !strcmp(argv[1], "block")) want = 4;
  if (argc >= 3 && !strcmp(argv[1], "rgb")) want = argc == 3 ? 0 : 4;
  if (want < 0 || argc != 3 + want) {
    fprintf(stderr, "usage: xshot grab FILE | pixel FILE X Y | block FILE X Y W H |"
                    " rgb FILE [X Y W H]\n");
    return 2;
  }
  for (int i = 0; i < want; ++i)
    if (!number(argv[3 + i], &v[i])) {
      fprintf(stderr, "xshot: not a number: %s\n", argv[3 + i]);
      return 2;
    }
  Bmp bmp;
  int status = openBmp(argv[2], &bmp);
  if (status) {
    closeBmp(&bmp);
    return status;
  }
  if (!strcmp(argv[1], "rgb") && want == 0) {
    v[2] = bmp.width;
    v[3] = bmp.height;
  }
  if (!strcmp(argv[1], "pixel")) v[2] = v[3] = 1;
  if (!inside(&bmp, v[0], v[1], v[2], v[3])) {
    fprintf(stderr, "xshot: outside the %ldx%ld picture\n", bmp.width, bmp.height);
    closeBmp(&bmp);
    return 1;
  }
  if (!strcmp(argv[1], "block")) {
    status = block(&bmp, v[0], v[1], v[2], v[3]);
  } else {
    unsigned char *rgb = malloc((size_t)v[2] * 3);
    status = rgb ? 0 : 1;
    for (long y = v[1]; !status && y < v[1] + v[3]; ++y) {
      status = readRow(&bmp, y, v[0], v[2], rgb);
      if (status) break;
      if (!strcmp(argv[1], "pixel"))
        printf("%d,%d,%d\n", rgb[0], rgb[1], rgb[2]);
      else
        fwrite(rgb, 3, (size_t)v[2], stdout);
    }
    free(rgb);
  }
  closeBmp(&bmp);
  return status;
}
