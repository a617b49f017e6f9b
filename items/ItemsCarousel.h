#pragma once
// A horizontal strip of item pictures that spins and, on Stop, decelerates
// so that a chosen item rests in the centre at full size. Each face moves on
// a phase p in [0, 1): x = sin((p + 0.5) pi) * Width, alpha sin^2(p pi),
// scale sin(p pi), so faces enter at the right, peak in the centre at 0.5
// and fade out at the left, where they wrap and take a new picture.
//
// Stop(item) picks the constant deceleration that brings face 0 to phase
// 1.5 (one wrap ahead, the centre): the face takes the forced picture while
// it is out of sight at the edge, then slides in and stops. The holder
// (ICarouselHolder) supplies random faces and hears each centre crossing
// and the stop, once per spin; the component then disables itself.

#include <vector>

#include "items/ICarouselHolder.h"
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

class ItemPreview;
class ItemsCarousel;

// One face of the carousel.
class ItemCarousel {
public:
    ItemCarousel(Platform::Ref<ItemPreview> itemPreview, ItemsCarousel& itemsCarousel);

    void Update(float percentage);
    void UpdateItem();

    Platform::Ref<ItemPreview> itemPreview;
    ItemsCarousel* itemsCarousel = nullptr;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::RectTransform> itemRectTransform;
    float lastPercentage = 1.0f;
    int ItemToForce = -1;
    // The evolution the face shows now (-1 before any), for the dump and tests.
    int ShownEvolution = -1;
};

class ItemsCarousel : public Platform::Component {
public:
    int numItems = 5;
    float speed = 0.7f;
    float basePercentage = 0.0f;

    void Initialize();
    void PrepareCarousel();
    // Ignored once stopping has begun.
    void Stop(int itemToForce);
    int GetRandomItemToShow();
    void OnItemGetsCenter();

    bool IsStopped() const { return stop; }
    // The holder's owner object is watched: a holder whose object is gone
    // reads as absent.
    void SetCarouselHolder(ICarouselHolder* holder, const Platform::Object* owner);
    ICarouselHolder* CarouselHolder() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float ActualSpeed() const { return actualSpeed; }
    float ActualDeceleration() const { return actualDeceleration; }
    const std::vector<ItemCarousel>& Faces() const { return itemsList; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<ItemCarousel> itemsList;
    float actualSpeed = 0.0f;
    float actualDeceleration = 0.0f;
    bool stop = false;
    float offsetBetweenItems = 0.0f;
    int m_width = 0;
    int m_height = 0;
    bool initizalized = false;
    bool m_prepared = false;
    ICarouselHolder* m_holder = nullptr;
    Platform::Ref<const Platform::Object> m_holderOwner;
};

}  // namespace Korvane
