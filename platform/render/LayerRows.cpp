#include "platform/render/LayerRows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVANE_ROWS_AVX2 1
#define KORVANE_AVX2_FN __attribute__((target("avx2")))
#endif

namespace Platform::LayerRows {

namespace {

constexpr float kInv = 1.0f / 255.0f;

uint8_t Byte(float value) {
    if (!std::isfinite(value))
        return value > 0.0f ? 255 : 0;
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <Rule R>
void PlainRow(Color32* row, const Color32* texels, int count, const Color& tint) {
    for (int i = 0; i < count; ++i) BlendTexel(row[i], texels[i], tint, R);
}

#if defined(__SSE2__)
// Four pixels a pass, a pixel's four channels in one register.
template <Rule R>
void Sse2Row(Color32* row, const Color32* texels, int count, const Color& tint) {
    constexpr bool mask = R == Rule::MASK;
    constexpr bool layer = R == Rule::LAYER;
    const __m128 inv = _mm_set1_ps(kInv);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i none = _mm_setzero_si128();
    const __m128 tint4 = _mm_setr_ps(tint.r, tint.g, tint.b, tint.a);
    const __m128 colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 alphaOne = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // One pixel's channels (0..255 as floats) blended; the result still
    // rounded to 0.5 above the byte, before the truncating conversion.
    const auto blendOne = [&](__m128 texel, __m128 stored) {
        __m128 source = _mm_mul_ps(tint4, _mm_mul_ps(texel, inv));
        if constexpr (mask)
            return _mm_add_ps(_mm_mul_ps(_mm_max_ps(_mm_min_ps(source, one), zero), scale), half);
        const __m128 a = _mm_max_ps(_mm_min_ps(_mm_shuffle_ps(source, source, 0xFF), one), zero);
        // The ordinary rule's alpha is a + dst.a (1 - a): a source alpha of 1.
        if constexpr (!layer)
            source = _mm_or_ps(_mm_and_ps(source, colourLanes), alphaOne);
        const __m128 kept = _mm_mul_ps(_mm_mul_ps(stored, inv), _mm_sub_ps(one, a));
        const __m128 out = _mm_add_ps(_mm_mul_ps(source, a), kept);
        return _mm_add_ps(_mm_mul_ps(_mm_max_ps(_mm_min_ps(out, one), zero), scale), half);
    };
    const auto widen = [&](__m128i bytes, __m128* pixels) {
        const __m128i low = _mm_unpacklo_epi8(bytes, none);
        const __m128i high = _mm_unpackhi_epi8(bytes, none);
        pixels[0] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, none));
        pixels[1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, none));
        pixels[2] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, none));
        pixels[3] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, none));
    };
    // Only the written channels change: colour for layers, alpha for the mask.
    const auto merge = [&](__m128i blended, __m128i stored) {
        if constexpr (mask)
            return _mm_or_si128(_mm_and_si128(blended, alphaBytes),
                                _mm_andnot_si128(alphaBytes, stored));
        if constexpr (layer)
            return _mm_or_si128(_mm_andnot_si128(alphaBytes, blended),
                                _mm_and_si128(alphaBytes, stored));
        return blended;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        // Layers and ordinary quads keep a pixel whose source alpha is 0.
        if (!mask &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alphaBytes), none)) == 0xFFFF)
            continue;
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(at);
        __m128 tp[4], dp[4];
        widen(t, tp);
        widen(d, dp);
        const __m128i w01 = _mm_packs_epi32(_mm_cvttps_epi32(blendOne(tp[0], dp[0])),
                                            _mm_cvttps_epi32(blendOne(tp[1], dp[1])));
        const __m128i w23 = _mm_packs_epi32(_mm_cvttps_epi32(blendOne(tp[2], dp[2])),
                                            _mm_cvttps_epi32(blendOne(tp[3], dp[3])));
        _mm_storeu_si128(at, merge(_mm_packus_epi16(w01, w23), d));
    }
    PlainRow<R>(row + i, texels + i, count - i, tint);
}
#endif

#if defined(KORVANE_ROWS_AVX2)
// Eight pixels a pass, two pixels' channels in one register: the lanes of
// the four-pixel kernel side by side (no fused multiply-adds).
struct Avx2Constants {
    __m256 inv, one, zero, scale, half, tint8, colourLanes, alphaOne;
    __m256i alphaBytes, order;
};

KORVANE_AVX2_FN Avx2Constants Avx2Setup(const Color& tint) {
    Avx2Constants k;
    k.inv = _mm256_set1_ps(kInv);
    k.one = _mm256_set1_ps(1.0f);
    k.zero = _mm256_setzero_ps();
    k.scale = _mm256_set1_ps(255.0f);
    k.half = _mm256_set1_ps(0.5f);
    k.tint8 = _mm256_setr_ps(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    k.colourLanes = _mm256_castsi256_ps(_mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0));
    k.alphaOne = _mm256_setr_ps(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    k.alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The packs work per 128-bit half: pixels come out 0 2 4 6 | 1 3 5 7.
    k.order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    return k;
}

template <Rule R>
KORVANE_AVX2_FN __m256i Avx2BlendTwo(const Avx2Constants& k, __m256 texel, __m256 stored) {
    __m256 source = _mm256_mul_ps(k.tint8, _mm256_mul_ps(texel, k.inv));
    if constexpr (R == Rule::MASK) {
        return _mm256_cvttps_epi32(_mm256_add_ps(
            _mm256_mul_ps(_mm256_max_ps(_mm256_min_ps(source, k.one), k.zero), k.scale), k.half));
    } else {
        const __m256 a =
            _mm256_max_ps(_mm256_min_ps(_mm256_shuffle_ps(source, source, 0xFF), k.one), k.zero);
        if constexpr (R == Rule::ALPHA)
            source = _mm256_or_ps(_mm256_and_ps(source, k.colourLanes), k.alphaOne);
        const __m256 kept = _mm256_mul_ps(_mm256_mul_ps(stored, k.inv), _mm256_sub_ps(k.one, a));
        const __m256 out = _mm256_add_ps(_mm256_mul_ps(source, a), kept);
        return _mm256_cvttps_epi32(_mm256_add_ps(
            _mm256_mul_ps(_mm256_max_ps(_mm256_min_ps(out, k.one), k.zero), k.scale), k.half));
    }
}

KORVANE_AVX2_FN __m256 Avx2Widen(__m128i twoPixels) {
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(twoPixels));
}

template <Rule R>
KORVANE_AVX2_FN void Avx2Row(Color32* row, const Color32* texels, int count, const Color& tint) {
    const Avx2Constants k = Avx2Setup(tint);
    const __m256i none = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        // Layers and ordinary quads keep a pixel whose source alpha is 0.
        if (R != Rule::MASK &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(t, k.alphaBytes), none)) ==
                -1)
            continue;
        __m256i* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i d = _mm256_loadu_si256(at);
        const __m128i tLow = _mm256_castsi256_si128(t), tHigh = _mm256_extracti128_si256(t, 1);
        const __m128i dLow = _mm256_castsi256_si128(d), dHigh = _mm256_extracti128_si256(d, 1);
        const __m256i c0 = Avx2BlendTwo<R>(k, Avx2Widen(tLow), Avx2Widen(dLow));
        const __m256i c1 =
            Avx2BlendTwo<R>(k, Avx2Widen(_mm_srli_si128(tLow, 8)), Avx2Widen(_mm_srli_si128(dLow, 8)));
        const __m256i c2 = Avx2BlendTwo<R>(k, Avx2Widen(tHigh), Avx2Widen(dHigh));
        const __m256i c3 = Avx2BlendTwo<R>(k, Avx2Widen(_mm_srli_si128(tHigh, 8)),
                                           Avx2Widen(_mm_srli_si128(dHigh, 8)));
        const __m256i packed = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packs_epi32(c0, c1), _mm256_packs_epi32(c2, c3)), k.order);
        __m256i merged = packed;
        if constexpr (R == Rule::MASK)
            merged = _mm256_or_si256(_mm256_and_si256(packed, k.alphaBytes),
                                     _mm256_andnot_si256(k.alphaBytes, d));
        else if constexpr (R == Rule::LAYER)
            merged = _mm256_or_si256(_mm256_andnot_si256(k.alphaBytes, packed),
                                     _mm256_and_si256(k.alphaBytes, d));
        _mm256_storeu_si256(at, merged);
    }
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
        default:
            return &PlainRow<R>;
    }
}

struct Selected {
    Kernel kernel;
    RowFunction alpha, layer, mask;
};

Selected Select(Kernel kernel) {
    return {kernel, KernelFor<Rule::ALPHA>(kernel), KernelFor<Rule::LAYER>(kernel),
            KernelFor<Rule::MASK>(kernel)};
}

Selected& Current() {
    static Selected selected = Select(Available().back());
    return selected;
}

}  // namespace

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
    BlendPixel(stored, tint.r * (t.r * kInv), tint.g * (t.g * kInv), tint.b * (t.b * kInv),
               tint.a * (t.a * kInv), rule);
}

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
    if (std::find(kernels.begin(), kernels.end(), kernel) != kernels.end())
        Current() = Select(kernel);
}

Kernel InUse() {
    return Current().kernel;
}

}  // namespace Platform::LayerRows
