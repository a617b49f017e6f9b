/*
 * Blends rows of tinted texels onto stored pixels under one of three rules. BlendRow takes the
 * function for its rule from the selection held in Current, which starts with the last kernel
 * Available lists and changes through Use. The AVX2 loop leaves its remaining pixels to the SSE2
 * loop, and that one to the plain loop, which goes through BlendTexel and BlendPixel. The vector
 * loops repeat that scalar arithmetic step by step, so a change to a rule has to be made in all
 * three.
 */
#include "platform/render/LayerRows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVANE_ROWS_AVX2 1
// Lets single functions use AVX2 while the rest of the build keeps its base instruction set, so
// they may run only after MachineHasAvx2 has said yes.
#define KORVANE_AVX2_FN __attribute__((target("avx2")))
#endif

namespace Platform::LayerRows {

namespace {

constexpr float kInv = 1.0f / 255.0f;

// NaN and minus infinity give 0, plus infinity 255. The vector versions have no such test; see
// FastLanes.
uint8_t Byte(float value) {
    if (!std::isfinite(value))
        return value > 0.0f ? 255 : 0;
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The rule is a template argument, so it is a constant inside the loop. This also finishes the
// last pixels of the vector rows.
template <Rule R>
void PlainRow(Color32* row, const Color32* texels, int count, const Color& tint) {
    for (int i = 0; i < count; ++i) BlendTexel(row[i], texels[i], tint, R);
}

#if defined(__SSE2__)
// Four pixels a pass, one channel of the four in each register.
template <Rule R>
void Sse2Row(Color32* row, const Color32* texels, int count, const Color& tint) {
    const __m128 inv = _mm_set1_ps(kInv);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i none = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi32(0xFF);
    // x86 is little-endian, so the fourth byte of a Color32, its alpha, is the top byte of the
    // 32-bit lane. Shifts of 0, 8, 16 and 24 therefore pick red, green, blue and alpha.
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128 tintR = _mm_set1_ps(tint.r), tintG = _mm_set1_ps(tint.g),
                 tintB = _mm_set1_ps(tint.b), tintA = _mm_set1_ps(tint.a);
    // 0..255 channel values as floats.
    const auto channel = [&](__m128i pixels, int shift) {
        return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, shift), low));
    };
    // The byte of a blended value: clamped, scaled, rounded by truncation.
    const auto toByte = [&](__m128 value) {
        return _mm_cvttps_epi32(
            _mm_add_ps(_mm_mul_ps(_mm_max_ps(_mm_min_ps(value, one), zero), scale), half));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Unaligned loads, as a row may start at any pixel. The skip below needs all four alphas
        // to be 0; a group with a single visible texel is blended in full. MASK can't skip,
        // because there a source alpha of 0 must be written.
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        // Layers and ordinary quads keep a pixel whose source alpha is 0.
        if (R != Rule::MASK &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alphaBytes), none)) == 0xFFFF)
            continue;
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        const __m128 sa = _mm_mul_ps(tintA, _mm_mul_ps(channel(t, 24), inv));
        // MASK replaces the stored alpha and keeps the colour bits. It uses the unclamped sa,
        // since toByte clamps.
        if constexpr (R == Rule::MASK) {
            _mm_storeu_si128(
                at, _mm_or_si128(_mm_slli_epi32(toByte(sa), 24), _mm_andnot_si128(alphaBytes, d)));
            continue;
        }
        const __m128 a = _mm_max_ps(_mm_min_ps(sa, one), zero);
        const __m128 rest = _mm_sub_ps(one, a);
        const auto over = [&](__m128 tintC, int shift) {
            const __m128 source = _mm_mul_ps(tintC, _mm_mul_ps(channel(t, shift), inv));
            const __m128 kept = _mm_mul_ps(_mm_mul_ps(channel(d, shift), inv), rest);
            return toByte(_mm_add_ps(_mm_mul_ps(source, a), kept));
        };
        __m128i out = _mm_or_si128(
            over(tintR, 0),
            _mm_or_si128(_mm_slli_epi32(over(tintG, 8), 8), _mm_slli_epi32(over(tintB, 16), 16)));
        // The three colours fill only the low 24 bits, so the top byte is still 0 and can be
        // filled by OR: with the old alpha for LAYER, with the blended one otherwise.
        if constexpr (R == Rule::LAYER) {
            out = _mm_or_si128(out, _mm_and_si128(d, alphaBytes));
        } else {
            const __m128 kept = _mm_mul_ps(_mm_mul_ps(channel(d, 24), inv), rest);
            out = _mm_or_si128(out, _mm_slli_epi32(toByte(_mm_add_ps(a, kept)), 24));
        }
        _mm_storeu_si128(at, out);
    }
    // At most three pixels are left, possibly none, which the plain loop accepts.
    PlainRow<R>(row + i, texels + i, count - i, tint);
}
#endif

#if defined(KORVANE_ROWS_AVX2)
// The same eight pixels a pass (no fused multiply-adds: the products round
// as the plain rule's do).
struct Avx2Constants {
    // Registers filled once per row by Avx2Setup and handed to the helpers, so the loop doesn't
    // rebuild them for each group.
    __m256 inv, one, zero, scale, half, tintR, tintG, tintB, tintA;
    __m256i none, low, alphaBytes;
};

KORVANE_AVX2_FN Avx2Constants Avx2Setup(const Color& tint) {
    Avx2Constants k;
    k.inv = _mm256_set1_ps(kInv);
    k.one = _mm256_set1_ps(1.0f);
    k.zero = _mm256_setzero_ps();
    k.scale = _mm256_set1_ps(255.0f);
    k.half = _mm256_set1_ps(0.5f);
    k.tintR = _mm256_set1_ps(tint.r);
    k.tintG = _mm256_set1_ps(tint.g);
    k.tintB = _mm256_set1_ps(tint.b);
    k.tintA = _mm256_set1_ps(tint.a);
    k.none = _mm256_setzero_si256();
    k.low = _mm256_set1_epi32(0xFF);
    k.alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    return k;
}

KORVANE_AVX2_FN __m256 Avx2Channel(const Avx2Constants& k, __m256i pixels, int shift) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, shift), k.low));
}

KORVANE_AVX2_FN __m256i Avx2Byte(const Avx2Constants& k, __m256 value) {
    return _mm256_cvttps_epi32(_mm256_add_ps(
        _mm256_mul_ps(_mm256_max_ps(_mm256_min_ps(value, k.one), k.zero), k.scale), k.half));
}

// One colour channel of eight pixels, still in the low byte of each lane; the caller shifts it
// into place.
KORVANE_AVX2_FN __m256i Avx2Over(const Avx2Constants& k, __m256i t, __m256i d, __m256 tintC,
                                 int shift, __m256 a, __m256 rest) {
    const __m256 source = _mm256_mul_ps(tintC, _mm256_mul_ps(Avx2Channel(k, t, shift), k.inv));
    const __m256 kept = _mm256_mul_ps(_mm256_mul_ps(Avx2Channel(k, d, shift), k.inv), rest);
    return Avx2Byte(k, _mm256_add_ps(_mm256_mul_ps(source, a), kept));
}

// Same steps and same skip as Sse2Row, with eight lanes; the movemask covers 32 bytes here, so
// "all alphas 0" reads as -1.
template <Rule R>
KORVANE_AVX2_FN void Avx2Row(Color32* row, const Color32* texels, int count, const Color& tint) {
    const Avx2Constants k = Avx2Setup(tint);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        // Layers and ordinary quads keep a pixel whose source alpha is 0.
        if (R != Rule::MASK && _mm256_movemask_epi8(_mm256_cmpeq_epi32(
                                   _mm256_and_si256(t, k.alphaBytes), k.none)) == -1)
            continue;
        __m256i* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256 sa = _mm256_mul_ps(k.tintA, _mm256_mul_ps(Avx2Channel(k, t, 24), k.inv));
        if constexpr (R == Rule::MASK) {
            _mm256_storeu_si256(at, _mm256_or_si256(_mm256_slli_epi32(Avx2Byte(k, sa), 24),
                                                    _mm256_andnot_si256(k.alphaBytes, d)));
            continue;
        }
        const __m256 a = _mm256_max_ps(_mm256_min_ps(sa, k.one), k.zero);
        const __m256 rest = _mm256_sub_ps(k.one, a);
        __m256i out = _mm256_or_si256(
            Avx2Over(k, t, d, k.tintR, 0, a, rest),
            _mm256_or_si256(_mm256_slli_epi32(Avx2Over(k, t, d, k.tintG, 8, a, rest), 8),
                            _mm256_slli_epi32(Avx2Over(k, t, d, k.tintB, 16, a, rest), 16)));
        if constexpr (R == Rule::LAYER) {
            out = _mm256_or_si256(out, _mm256_and_si256(d, k.alphaBytes));
        } else {
            const __m256 kept = _mm256_mul_ps(_mm256_mul_ps(Avx2Channel(k, d, 24), k.inv), rest);
            out = _mm256_or_si256(out, _mm256_slli_epi32(Avx2Byte(k, _mm256_add_ps(a, kept)), 24));
        }
        _mm256_storeu_si256(at, out);
    }
    // A row of 15 runs one group of eight here, one group of four in Sse2Row and three pixels in
    // PlainRow.
    Sse2Row<R>(row + i, texels + i, count - i, tint);
}

bool MachineHasAvx2() {
    return __builtin_cpu_supports("avx2");
}
#endif

using RowFunction = void (*)(Color32*, const Color32*, int, const Color&);

template <Rule R>
RowFunction KernelFor(Kernel kernel) {
    switch (kernel) {
#if defined(KORVANE_ROWS_AVX2)
        case Kernel::AVX2:
            return &Avx2Row<R>;
#endif
#if defined(__SSE2__)
        case Kernel::SSE2:
            return &Sse2Row<R>;
#endif
        // Also catches a kernel that isn't compiled in, so the result is never a null pointer.
        default:
            return &PlainRow<R>;
    }
}

// The three functions belong to the named kernel; Select fills them together so they can't be
// mixed.
struct Selected {
    Kernel kernel;
    RowFunction alpha, layer, mask;
};

Selected Select(Kernel kernel) {
    return {kernel, KernelFor<Rule::ALPHA>(kernel), KernelFor<Rule::LAYER>(kernel),
            KernelFor<Rule::MASK>(kernel)};
}

Selected& Current() {
    // Chosen on first use. This relies on Available listing the widest kernel last and always
    // holding at least PLAIN.
    static Selected selected = Select(Available().back());
    return selected;
}

}  // namespace

// Source channels are 0..1 floats, not yet multiplied by alpha. For white at alpha 0.25 over a
// black pixel of alpha 128, ALPHA gives colour 64 and alpha 0.25 + 0.502 * 0.75, stored as 160;
// LAYER gives colour 64 and keeps 128; MASK keeps the black and stores alpha 64.
void BlendPixel(Color32& stored, float sr, float sg, float sb, float sa, Rule rule) {
    const float a = std::clamp(sa, 0.0f, 1.0f);
    switch (rule) {
        case Rule::MASK:
            stored.a = Byte(sa);
            break;
        case Rule::LAYER:
            stored.r = Byte(sr * a + stored.r * kInv * (1.0f - a));
            stored.g = Byte(sg * a + stored.g * kInv * (1.0f - a));
            stored.b = Byte(sb * a + stored.b * kInv * (1.0f - a));
            break;
        default:
            stored.r = Byte(sr * a + stored.r * kInv * (1.0f - a));
            stored.g = Byte(sg * a + stored.g * kInv * (1.0f - a));
            stored.b = Byte(sb * a + stored.b * kInv * (1.0f - a));
            stored.a = Byte(a + stored.a * kInv * (1.0f - a));
            break;
    }
}

void BlendTexel(Color32& stored, const Color32& t, const Color& tint, Rule rule) {
    // The texel is scaled before the tint is applied, the same grouping as in the vector rows;
    // another order could round differently and make the kernels disagree by a byte step.
    BlendPixel(stored, tint.r * (t.r * kInv), tint.g * (t.g * kInv), tint.b * (t.b * kInv),
               tint.a * (t.a * kInv), rule);
}

// Tells whether the vector rows will match the plain one for this tint; BlendRow doesn't ask it
// itself. An infinite tint times a zero texel is NaN, which Byte turns into 0 but the vector
// minimum turns into 1, so 255. The negated comparison also rejects a NaN tint.
bool FastLanes(const Color& tint) {
    constexpr float kLimit = 1e30f;
    for (float c : {tint.r, tint.g, tint.b, tint.a})
        if (!(std::abs(c) < kLimit))
            return false;
    return true;
}

void BlendRow(Color32* row, const Color32* texels, int count, const Color& tint, Rule rule) {
    if (count <= 0)
        return;
    const Selected& s = Current();
    // The rule is settled once per row, not per pixel.
    switch (rule) {
        case Rule::MASK:
            s.mask(row, texels, count, tint);
            break;
        case Rule::LAYER:
            s.layer(row, texels, count, tint);
            break;
        default:
            s.alpha(row, texels, count, tint);
            break;
    }
}

// SSE2 is decided when compiling, AVX2 also by asking the processor. Keep the order from narrowest
// to widest, as Current takes the last entry.
std::vector<Kernel> Available() {
    std::vector<Kernel> kernels{Kernel::PLAIN};
#if defined(__SSE2__)
    kernels.push_back(Kernel::SSE2);
#if defined(KORVANE_ROWS_AVX2)
    if (MachineHasAvx2())
        kernels.push_back(Kernel::AVX2);
#endif
#endif
    return kernels;
}

void Use(Kernel kernel) {
    const std::vector<Kernel> kernels = Available();
    // A kernel this machine can't run is ignored and the old one stays, so InUse shows whether the
    // request took effect.
    if (std::find(kernels.begin(), kernels.end(), kernel) != kernels.end())
        Current() = Select(kernel);
}

Kernel InUse() {
    return Current().kernel;
}

}  // namespace Platform::LayerRows
