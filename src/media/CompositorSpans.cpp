/*
 * Blends, keys and copies rows of 32-bit pixels, picking the widest vector code the processor has
 * at run time. The wide kernels handle whole groups of pixels and return how many they did; the
 * public functions carry on from that index with narrower kernels and end in a plain loop. Every
 * path must therefore use the same rounding, or a row would show a seam where one hands over to
 * the next. The rows carry no state between calls, but streamed ones need endStreaming before
 * another thread reads them.
 */
#include "CompositorSpans.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
// GCC 12's AVX-512 shifts pass an undefined vector through, which it then
// warns of as unset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

namespace CompositorSpans {
namespace {
// x * a / 255 in each byte, rounded as QPainter rounds it: the red and blue
// bytes, then the alpha and green ones, each in 16 bits of their own.
inline quint32 byteMul(quint32 x, quint32 a)
{
    // Each product is at most 255 * 255 = 65025 and stays within its 16 bits, so two bytes share
    // one multiplication without disturbing each other.
    quint32 rb = (x & 0x00ff00ffu) * a;
    // Adding the product's own high byte and a half turns the shift by 8 into a rounded division
    // by 255: 200 * 128 = 25600, plus 100 plus 128 is 25828, and 25828 >> 8 = 100.
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    quint32 ag = ((x >> 8) & 0x00ff00ffu) * a;
    // Alpha and green already end in the upper byte of their 16 bits, which is where they belong
    // in the pixel, so the mask alone finishes them.
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// (x * a + y * b) / 255 in each byte, with a + b = 255, rounded once.
inline quint32 interpolate(quint32 x, quint32 a, quint32 y, quint32 b)
{
    // As a + b = 255, the sum of both products still fits 16 bits. Rounding once matters: 1 at 115
    // and 2 at 140 sum to 395 and give 2, while rounding each product first would give 0 + 1 = 1.
    quint32 rb = (x & 0x00ff00ffu) * a + (y & 0x00ff00ffu) * b;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    quint32 ag = ((x >> 8) & 0x00ff00ffu) * a + ((y >> 8) & 0x00ff00ffu) * b;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// The plain addition relies on premultiplied input: no colour byte exceeds its alpha, and the
// scaled lower byte is at most 255 minus that alpha, so no sum passes 255 and carries into the
// next byte.
inline quint32 overPixel(quint32 source, quint32 under) { return source + byteMul(under, 255 - (source >> 24)); }

inline bool isKeyed(quint32 p, ChromaKey key)
{
    // Shifts 0, 8 and 16 visit blue, green and red; alpha takes no part, so an unset alpha byte
    // cannot change the answer.
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int(p >> shift & 0xff), k = int(key.colour >> shift & 0xff);
        if (std::abs(c - k) > int(key.tolerance & 0xff)) return false;
    }
    return true;
}

#if defined(__SSE2__)
// The key four pixels at a time on the baseline of every x86-64 processor
// (about four times what the compiler makes of the plain loop there): |c - k|
// <= t with the bytes' saturating differences.
struct ChromaVectors {
    __m128i colour, tolerance;
    explicit ChromaVectors(ChromaKey key)
        : colour(_mm_set1_epi32(int(key.colour)))
        , tolerance(_mm_set1_epi32(int(key.tolerance)))
    {
    }
    // All ones in each keyed pixel of the four.
    __m128i keyed(__m128i p) const
    {
        // Of the two saturating differences one is always 0, so OR gives the distance: for 10
        // against 14 they are 0 and 4. Subtracting the tolerance, again saturating, leaves 0
        // exactly where the byte is within it.
        const __m128i difference = _mm_or_si128(_mm_subs_epu8(p, colour), _mm_subs_epu8(colour, p));
        // The mask drops the alpha byte, whose difference would otherwise keep pixels from being
        // keyed.
        const __m128i beyond = _mm_and_si128(_mm_subs_epu8(difference, tolerance), _mm_set1_epi32(0x00ffffff));
        return _mm_cmpeq_epi32(beyond, _mm_setzero_si128());
    }
};
#endif
}

ChromaKey chromaKey(int colour, int tolerance)
{
    const quint32 t = quint32(std::clamp(tolerance, 0, 255));
    // Red and blue change places to match the pixels: 0x00112233 becomes 0x00332211. The tolerance
    // is repeated in three bytes for the vector code, 10 giving 0x000a0a0a.
    const quint32 rgb = quint32(colour & 0xff) << 16 | quint32(colour & 0xff00) | quint32(colour >> 16 & 0xff);
    return { rgb, t | t << 8 | t << 16 };
}

// QPainter keeps the opacity as a share of 256, cut, and its blending takes 255 of that.
int paintedAlpha(int alpha)
{
    // Both steps cut instead of rounding: 128 gives a share of 128, then 128 * 255 >> 8 = 127, and
    // 1 ends as 0. Only 255 reaches the full share, and it is returned apart so that it stays 255.
    const int share = int(std::clamp(alpha, 0, 255) / 255.0 * 256);
    return share >= 256 ? 255 : share * 255 >> 8;
}

void fill(quint32* out, int count, quint32 pixel) { std::fill_n(out, count, pixel); }

bool isOpaque(const quint32* in, int count)
{
    // Whole runs at a time, so that the compiler vectorises them.
    constexpr int Run = 64;
    // ANDing a run keeps the alpha byte at 0xff only if every pixel in it has 0xff there, so one
    // comparison settles up to 64 pixels. An empty row counts as opaque.
    for (int x = 0; x < count; x += Run) {
        quint32 all = 0xffffffffu;
        for (int i = x; i < std::min(x + Run, count); ++i)
            all &= in[i];
        if (all < 0xff000000u) return false;
    }
    return true;
}

// The rows must not overlap and the count must not be negative, as it is converted to an unsigned
// size.
void copy(const quint32* in, quint32* out, int count) { std::memcpy(out, in, size_t(count) * 4); }

constexpr quint32 Opaque = 0xff000000u;

namespace {
// The AVX2 or the default build of this loop is picked when the program loads; __restrict promises
// the compiler that the rows do not overlap.
[[gnu::target_clones("avx2", "default")]] void copyOpaqueRest(
    const quint32* __restrict in, quint32* __restrict out, int count)
{
    for (int x = 0; x < count; ++x)
        out[x] = in[x] | Opaque;
}
// Declared ahead because its definition needs hasAvx512, which comes further down.
int copyOpaqueWide(const quint32* in, quint32* out, int count);
}

void copyOpaque(const quint32* in, quint32* out, int count)
{
    // Without AVX-512 the wide part reports 0 pixels and the loop below does the whole row.
    const int x = copyOpaqueWide(in, out, count);
    copyOpaqueRest(in + x, out + x, count - x);
}

#if defined(__x86_64__)
// The same eight pixels at a time where the processor has AVX2, with
// QPainter's shortcuts for runs of opaque and of transparent pixels.
namespace {
// The multiplier must stand in each 16-bit half of `a`. The sums are byteMul's, so the results
// match the plain loop's.
[[gnu::target("avx2")]] inline __m256i byteMul8(__m256i x, __m256i a)
{
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff), half = _mm256_set1_epi16(0x80);
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(x, mask), a);
    __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), a);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    ag = _mm256_andnot_si256(mask, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
    return _mm256_or_si256(rb, ag);
}

// 255 minus each pixel's alpha, in both halves of its 32 bits.
[[gnu::target("avx2")]] inline __m256i inverseAlpha(__m256i s)
{
    // The alpha is doubled into both halves because byteMul8 multiplies each half separately: 0x80
    // becomes 0x00800080, and its inverse 0x007f007f.
    const __m256i a = _mm256_srli_epi32(s, 24);
    return _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_or_si256(a, _mm256_slli_epi32(a, 16)));
}

[[gnu::target("avx2")]] inline __m256i over8(__m256i s, __m256i under)
{
    return _mm256_add_epi32(s, byteMul8(under, inverseAlpha(s)));
}

[[gnu::target("avx2")]] inline bool allOpaque(__m256i s)
{
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xff000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBytes), alphaBytes)) == -1;
}

// Handles whole groups of eight and returns the pixels done, leaving up to seven to the caller.
// `alpha` is expected within 0 to 255.
[[gnu::target("avx2")]] int overAvx2(const quint32* in, quint32* out, int count, int alpha)
{
    int x = 0;
    const __m256i a = _mm256_set1_epi16(short(alpha));
    for (; x + 8 <= count; x += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        // Wholly zero pixels add nothing and leave what lies under them at full strength, so the
        // target need not be read or written.
        if (_mm256_testz_si256(s, s)) continue;
        if (alpha >= 255 && allOpaque(s)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), s);
            continue;
        }
        // Multiplying by 255 gives each byte back unchanged, so at full alpha the step is skipped
        // without altering the result.
        if (alpha < 255) s = byteMul8(s, a);
        auto* target = reinterpret_cast<__m256i*>(out + x);
        _mm256_storeu_si256(target, over8(s, _mm256_loadu_si256(target)));
    }
    return x;
}

[[gnu::target("avx2")]] int mixAvx2(const quint32* in, quint32* out, int count, int alpha)
{
    int x = 0;
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff), half = _mm256_set1_epi16(0x80);
    const __m256i a = _mm256_set1_epi16(short(alpha)), b = _mm256_set1_epi16(short(255 - alpha));
    const __m256i alphaBytes = _mm256_set1_epi32(int(Opaque));
    for (; x + 8 <= count; x += 8) {
        // The alpha must be set before the multiplication, since an opaque picture's own alpha
        // byte may hold anything.
        const __m256i s = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), alphaBytes);
        auto* target = reinterpret_cast<__m256i*>(out + x);
        const __m256i d = _mm256_loadu_si256(target);
        __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, mask), a),
            _mm256_mullo_epi16(_mm256_and_si256(d, mask), b));
        __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), a),
            _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), b));
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        ag = _mm256_andnot_si256(mask, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        _mm256_storeu_si256(target, _mm256_or_si256(rb, ag));
    }
    return x;
}

// The key is tested on the picture's own colours, before the constant alpha scales them;
// afterwards they would no longer match it.
[[gnu::target("avx2")]] int keyedOverAvx2(
    const quint32* in, quint32* out, int count, ChromaKey key, int alpha, bool opaque)
{
    int x = 0;
    const __m256i colour = _mm256_set1_epi32(int(key.colour)), tolerance = _mm256_set1_epi32(int(key.tolerance));
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff), a = _mm256_set1_epi16(short(alpha));
    const __m256i alphaBytes = _mm256_set1_epi32(opaque ? int(Opaque) : 0);
    for (; x + 8 <= count; x += 8) {
        const __m256i p = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), alphaBytes);
        const __m256i difference = _mm256_or_si256(_mm256_subs_epu8(p, colour), _mm256_subs_epu8(colour, p));
        const __m256i keyed = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_subs_epu8(difference, tolerance), rgb), _mm256_setzero_si256());
        const int keyedBytes = _mm256_movemask_epi8(keyed);
        if (keyedBytes == -1) continue;
        auto* target = reinterpret_cast<__m256i*>(out + x);
        // The shortcut needs all eight pixels opaque, keyed ones included; a mixed group goes
        // through the full blend below.
        if (alpha >= 255 && allOpaque(p)) {
            // Opaque pixels replace what lies under them.
            _mm256_storeu_si256(target, keyedBytes == 0 ? p : _mm256_blendv_epi8(p, _mm256_loadu_si256(target), keyed));
            continue;
        }
        // Keyed pixels become 0, and a zero source over the target gives the target back exactly,
        // so the blend needs no separate mask.
        __m256i s = _mm256_andnot_si256(keyed, p);
        if (alpha < 255) s = byteMul8(s, a);
        _mm256_storeu_si256(target, over8(s, _mm256_loadu_si256(target)));
    }
    return x;
}

// Sixteen pixels at a time where the processor has AVX-512: the same sums
// with half the instructions, which the layers' blending is bound by.
[[gnu::target("avx512bw")]] inline __m512i byteMul16(__m512i x, __m512i a)
{
    const __m512i mask = _mm512_set1_epi32(0x00ff00ff), half = _mm512_set1_epi16(0x80);
    __m512i rb = _mm512_mullo_epi16(_mm512_and_si512(x, mask), a);
    __m512i ag = _mm512_mullo_epi16(_mm512_srli_epi16(x, 8), a);
    rb = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(rb, _mm512_srli_epi16(rb, 8)), half), 8);
    ag = _mm512_andnot_si512(mask, _mm512_add_epi16(_mm512_add_epi16(ag, _mm512_srli_epi16(ag, 8)), half));
    return _mm512_or_si512(rb, ag);
}

[[gnu::target("avx512bw")]] inline __m512i over16(__m512i s, __m512i under)
{
    const __m512i a = _mm512_srli_epi32(s, 24);
    const __m512i inverse = _mm512_sub_epi16(_mm512_set1_epi16(255), _mm512_or_si512(a, _mm512_slli_epi32(a, 16)));
    // As in overPixel, the 32-bit addition holds only while the source is premultiplied.
    return _mm512_add_epi32(s, byteMul16(under, inverse));
}

[[gnu::target("avx512bw")]] inline __mmask16 opaquePixels(__m512i s)
{
    const __m512i alphaBytes = _mm512_set1_epi32(int(Opaque));
    return _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphaBytes), alphaBytes);
}

[[gnu::target("avx512bw")]] int overAvx512(const quint32* in, quint32* out, int count, int alpha)
{
    int x = 0;
    const __m512i a = _mm512_set1_epi16(short(alpha));
    for (; x + 16 <= count; x += 16) {
        __m512i s = _mm512_loadu_si512(in + x);
        if (_mm512_test_epi32_mask(s, s) == 0) continue;
        if (alpha >= 255 && opaquePixels(s) == 0xffff) {
            _mm512_storeu_si512(out + x, s);
            continue;
        }
        if (alpha < 255) s = byteMul16(s, a);
        _mm512_storeu_si512(out + x, over16(s, _mm512_loadu_si512(out + x)));
    }
    return x;
}

[[gnu::target("avx512bw")]] int keyedOverAvx512(
    const quint32* in, quint32* out, int count, ChromaKey key, int alpha, bool opaque)
{
    int x = 0;
    const __m512i colour = _mm512_set1_epi32(int(key.colour)), tolerance = _mm512_set1_epi32(int(key.tolerance));
    const __m512i rgb = _mm512_set1_epi32(0x00ffffff), a = _mm512_set1_epi16(short(alpha));
    const __m512i alphaBytes = _mm512_set1_epi32(opaque ? int(Opaque) : 0);
    for (; x + 16 <= count; x += 16) {
        const __m512i p = _mm512_or_si512(_mm512_loadu_si512(in + x), alphaBytes);
        const __m512i difference = _mm512_or_si512(_mm512_subs_epu8(p, colour), _mm512_subs_epu8(colour, p));
        // This mask has the opposite sense of the AVX2 code's: a bit is set where some colour lies
        // beyond the tolerance, so the pixel stays.
        const __mmask16 kept = _mm512_test_epi32_mask(_mm512_subs_epu8(difference, tolerance), rgb);
        if (kept == 0) continue;
        if (alpha >= 255 && opaquePixels(p) == 0xffff) {
            // Opaque pixels replace what lies under them.
            _mm512_mask_storeu_epi32(out + x, kept, p);
            continue;
        }
        __m512i s = _mm512_maskz_mov_epi32(kept, p);
        if (alpha < 255) s = byteMul16(s, a);
        _mm512_storeu_si512(out + x, over16(s, _mm512_loadu_si512(out + x)));
    }
    return x;
}

[[gnu::target("avx512bw")]] int copyOpaqueAvx512(const quint32* in, quint32* out, int count)
{
    int x = 0;
    const __m512i alphaBytes = _mm512_set1_epi32(int(Opaque));
    for (; x + 16 <= count; x += 16)
        _mm512_storeu_si512(out + x, _mm512_or_si512(_mm512_loadu_si512(in + x), alphaBytes));
    return x;
}

bool hasAvx512()
{
    // The processor is asked once and the answer kept, as the row functions check it on every
    // call. Running a kernel without its instructions would end the program with an illegal
    // instruction.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0;
    }();
    return has;
}

bool hasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
}
#endif

namespace {
#if defined(__x86_64__)
[[gnu::target("avx512bw")]] int streamAvx512(const quint32* in, quint32* out, int count, quint32 fill)
{
    int x = 0;
    // The streaming store faults on an address that is not a multiple of 64, so single pixels go
    // first: a row starting 48 bytes past such a boundary needs four. They count towards the
    // returned total.
    for (; x < count && (reinterpret_cast<quintptr>(out + x) & 63) != 0; ++x)
        out[x] = in[x] | fill;
    const __m512i alphaBytes = _mm512_set1_epi32(int(fill));
    for (; x + 16 <= count; x += 16)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), _mm512_or_si512(_mm512_loadu_si512(in + x), alphaBytes));
    return x;
}
#endif

int streamWide(const quint32* in, quint32* out, int count, quint32 fill)
{
#if defined(__x86_64__)
    if (hasAvx512()) return streamAvx512(in, out, count, fill);
#endif
#if defined(__SSE2__)
    int x = 0;
    // The same lead-in for 16-byte stores, at most three pixels. Only the output is aligned by it;
    // the input is read with unaligned loads.
    for (; x < count && (reinterpret_cast<quintptr>(out + x) & 15) != 0; ++x)
        out[x] = in[x] | fill;
    const __m128i alphaBytes = _mm_set1_epi32(int(fill));
    for (; x + 4 <= count; x += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alphaBytes));
    return x;
#else
    return 0;
#endif
}

int copyOpaqueWide(const quint32* in, quint32* out, int count)
{
#if defined(__x86_64__)
    if (hasAvx512()) return copyOpaqueAvx512(in, out, count);
#endif
    // No AVX2 step is needed here, as copyOpaqueRest has an AVX2 build of its own.
    return 0;
}
}

void over(const quint32* in, quint32* out, int count, int alpha)
{
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx512()) x = overAvx512(in, out, count, alpha);
    // The narrower kernel takes what the wider left and counts from its own start, hence the
    // addition: of 29 pixels AVX-512 does 16, AVX2 does 8 and the loop below 5.
    if (hasAvx2()) x += overAvx2(in + x, out + x, count - x, alpha);
#endif
    if (alpha >= 255) {
        for (; x < count; ++x)
            out[x] = overPixel(in[x], out[x]);
        return;
    }
    const quint32 a = quint32(alpha);
    for (; x < count; ++x)
        out[x] = overPixel(byteMul(in[x], a), out[x]);
}

void mix(const quint32* in, quint32* out, int count, int alpha)
{
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2()) x = mixAvx2(in, out, count, alpha);
#endif
    // `b` is unsigned, so an alpha above 255 would wrap round; it also has to complete `a` to 255
    // for interpolate's sums to fit.
    const quint32 a = quint32(alpha), b = 255 - a;
    for (; x < count; ++x)
        out[x] = interpolate(in[x] | Opaque, a, out[x], b);
}

void keyedOver(const quint32* in, quint32* out, int count, ChromaKey key, int alpha, bool opaque)
{
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx512()) x = keyedOverAvx512(in, out, count, key, alpha, opaque);
    if (hasAvx2()) x += keyedOverAvx2(in + x, out + x, count - x, key, alpha, opaque);
#endif
    const quint32 a = quint32(alpha), fill = opaque ? Opaque : 0;
    // Keyed pixels are not written, so the target shows through. The fill comes before byteMul so
    // that an opaque pixel's alpha ends up as the constant alpha.
    for (; x < count; ++x)
        if (!isKeyed(in[x], key)) out[x] = overPixel(alpha >= 255 ? in[x] | fill : byteMul(in[x] | fill, a), out[x]);
}

void keyOut(const quint32* in, quint32* out, int count, ChromaKey key, bool opaque)
{
    int x = 0;
    const quint32 fill = opaque ? Opaque : 0;
#if defined(__SSE2__)
    const ChromaVectors vectors(key);
    const __m128i alphaBytes = _mm_set1_epi32(int(fill));
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alphaBytes);
        // Unlike keyedOver this writes every pixel: a keyed one becomes 0 in all four bytes, as
        // premultiplied transparency requires, and the target's old contents are lost.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_andnot_si128(vectors.keyed(p), p));
    }
#endif
    for (; x < count; ++x)
        out[x] = isKeyed(in[x], key) ? 0 : in[x] | fill;
}

void stream(const quint32* in, quint32* out, int count, bool opaque)
{
    const quint32 fill = opaque ? Opaque : 0;
    // The wide part leaves the pixels after its last full group, which are written here by
    // ordinary stores.
    for (int x = streamWide(in, out, count, fill); x < count; ++x)
        out[x] = in[x] | fill;
}

void endStreaming()
{
#if defined(__SSE2__)
    // Streaming stores may become visible later than ordinary ones that follow them. The fence
    // orders only the calling thread's stores, so the thread that streamed the rows must call this
    // before it signals that they are ready.
    _mm_sfence();
#endif
}
}
