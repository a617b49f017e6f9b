/*
 * Spins a row of previews by moving one shared phase, basePercentage, and giving each face that
 * phase plus a fixed offset. PrepareCarousel builds the faces on first use, gives them pictures
 * and starts the spin; Update moves them each frame; Stop sets a deceleration and the item for
 * face 0. Faces call back into the carousel for random items and centre crossings, and it passes
 * these on to the holder while the holder's owner exists.
 */
#include "items/ItemsCarousel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/data/ItemEvolutionsDatabase.h"
#include "items/ItemPreview.h"
#include "items/ItemTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {
namespace {

constexpr float K_REFERENCE_HEIGHT = 1080.0f;

}  // namespace

// Centres the preview in the carousel and sizes it to a square of the carousel's height. With an
// empty preview the face still exists, but moves nothing.
ItemCarousel::ItemCarousel(Platform::Ref<ItemPreview> preview, ItemsCarousel& carousel)
    : itemPreview(std::move(preview)), itemsCarousel(&carousel) {
    ItemPreview* picture = itemPreview.Get();
    if (!picture)
        return;
    canvasGroup = picture->canvasGroup ? picture->canvasGroup
                                       : picture->GetComponent<Platform::CanvasGroup>();
    itemRectTransform = Platform::Ref<Platform::RectTransform>(
        Platform::RectTransform::Require(picture->GetGameObject()));
    if (Platform::RectTransform* rect = itemRectTransform.Get()) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(
            {static_cast<float>(carousel.Height()), static_cast<float>(carousel.Height())});
    }
    picture->GetTransform().SetLocalPosition({0, 0, 0});
    picture->GetTransform().SetLocalScale({1, 1, 1});
    picture->GetGameObject().SetActive(true);
}

void ItemCarousel::Update(float percentage) {
    constexpr float pi = std::numbers::pi_v<float>;
    if (ItemPreview* picture = itemPreview.Get()) {
        // At phase 0.25 the face is at about 0.71 of Width to the right, at scale 0.71 and alpha
        // 0.5; at 0.5 it is centred, full size and opaque.
        picture->GetTransform().SetLocalPosition(
            {std::sin((percentage + 0.5f) * pi) * static_cast<float>(itemsCarousel->Width()), 0,
             0});
        const float s = std::sin(percentage * pi);
        if (Platform::CanvasGroup* group = canvasGroup.Get())
            group->SetAlpha(s * s);
        picture->GetTransform().SetLocalScale({s, s, s});
    }
    // Fires on the frame that passes 0.5. lastPercentage starts at 1, so a face that begins beyond
    // the centre does not report a crossing.
    if (percentage >= 0.5f && lastPercentage < 0.5f)
        itemsCarousel->OnItemGetsCenter();
    // A phase lower than the last one means the face wrapped, when its scale and alpha are near
    // zero and the picture can change unseen. The first update also counts as a wrap.
    if (percentage < lastPercentage)
        UpdateItem();
    lastPercentage = percentage;
}

void ItemCarousel::UpdateItem() {
    // Negative means nothing is forced, so 0 is a valid forced id.
    const int id = ItemToForce >= 0 ? ItemToForce : itemsCarousel->GetRandomItemToShow();
    const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(id);
    if (!evolution) {
        // A forced item the catalogues lack must not stop on a random face.
        if (ItemToForce >= 0) {
            ShownEvolution = ItemToForce;
            if (ItemPreview* picture = itemPreview.Get(); picture && picture->image)
                picture->image->SetSprite(ItemTemplates::K_PLACEHOLDER_SPRITE);
        }
        return;
    }
    ShownEvolution = id;
    if (ItemPreview* picture = itemPreview.Get())
        picture->PreviewItem(evolution->definitionExcelId, evolution->fusionLevel);
}

void ItemsCarousel::Initialize() {
    if (initizalized)
        return;
    initizalized = true;
    Platform::RectTransform* rect = Platform::RectTransform::Require(GetGameObject());
    const glm::vec2 screen = Platform::Canvas::GetScreenSize();
    // The share of the parent that the anchors cover. With full anchors on a 1920 by 1080 screen,
    // Width is 1920 and Height 1080.
    const glm::vec2 span = rect ? rect->GetAnchorMax() - rect->GetAnchorMin() : glm::vec2(1, 1);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    m_width = static_cast<int>(std::lround(aspect * K_REFERENCE_HEIGHT * span.x));
    m_height = static_cast<int>(std::lround(span.y * K_REFERENCE_HEIGHT));
    const int count = std::max(0, numItems);
    itemsList.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto object =
            Platform::Prefabs::Instantiate(ItemTemplates::K_ITEM_PREVIEW, &GetTransform());
        Platform::Ref<ItemPreview> picture =
            object ? object->GetComponent<ItemPreview>() : Platform::Ref<ItemPreview>();
        // Added even when the template gave no preview, so the number of faces still matches the
        // spacing below.
        itemsList.emplace_back(picture, *this);
    }
    // Spreads the faces evenly over one turn: five faces are 0.2 apart.
    offsetBetweenItems = count >= 2 ? 1.0f / static_cast<float>(count) : 0.0f;
}

void ItemsCarousel::PrepareCarousel() {
    Initialize();
    m_prepared = true;
    SetEnabled(true);
    for (ItemCarousel& face : itemsList) {
        // Cleared before UpdateItem, which would otherwise show the last spin's forced item again.
        face.ItemToForce = -1;
        face.UpdateItem();
    }
    stop = false;
    actualSpeed = speed;
    actualDeceleration = 0.0f;
}

void ItemsCarousel::Stop(int itemToForce) {
    if (stop)
        return;
    stop = true;
    // Face 0 has no offset, so its phase is basePercentage and d is its distance to 1.5. From
    // v²/(2d), a phase of 0.3 at speed 0.7 gives d = 1.2 and a deceleration of about -0.204,
    // stopping in about 3.4 seconds.
    const float d = 1.0f - basePercentage + 0.5f;
    actualDeceleration = -(actualSpeed * actualSpeed) / (2.0f * d);
    if (!itemsList.empty())
        itemsList.front().ItemToForce = itemToForce;
}

int ItemsCarousel::GetRandomItemToShow() {
    ICarouselHolder* holder = CarouselHolder();
    return holder ? holder->GetRandomEvolutionItemOfCurrentPool() : -1;
}

void ItemsCarousel::OnItemGetsCenter() {
    if (ICarouselHolder* holder = CarouselHolder())
        holder->OnItemGetsCenter();
}

void ItemsCarousel::SetCarouselHolder(ICarouselHolder* holder, const Platform::Object* owner) {
    m_holder = holder;
    // With a null owner the reference stays empty, and CarouselHolder then returns null even if a
    // holder was given.
    m_holderOwner = owner ? Platform::Ref<const Platform::Object>(*owner)
                          : Platform::Ref<const Platform::Object>();
}

ICarouselHolder* ItemsCarousel::CarouselHolder() const {
    return m_holder && m_holderOwner ? m_holder : nullptr;
}

void ItemsCarousel::Start() {
    // Skipped if the carousel was already prepared, since preparing again would draw new items and
    // cancel a Stop.
    if (!m_prepared)
        PrepareCarousel();
}

void ItemsCarousel::Update() {
    if (!initizalized)
        return;
    const float dt = Platform::Time::DeltaTime();
    // Clamped at zero, or the strip would start to run backwards.
    if (stop)
        actualSpeed = std::max(0.0f, actualSpeed + actualDeceleration * dt);
    basePercentage = std::fmod(basePercentage + actualSpeed * dt, 1.0f);
    for (size_t i = 0; i < itemsList.size(); ++i)
        itemsList[i].Update(
            std::fmod(basePercentage + offsetBetweenItems * static_cast<float>(i), 1.0f));
    // The faces already have their final positions when the holder hears of the stop. Disabling
    // ends the updates until PrepareCarousel enables the component again.
    if (actualSpeed <= 0.0f) {
        if (ICarouselHolder* holder = CarouselHolder())
            holder->OnStopCarousel();
        SetEnabled(false);
    }
}

}  // namespace Korvane
