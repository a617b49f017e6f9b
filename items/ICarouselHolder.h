#pragma once
// What the item carousel asks of whoever runs it: the random faces to show
// while spinning, and the moments a face crosses the centre and the spin
// ends. The carousel knows nothing of chests.

namespace Korvane {

class ICarouselHolder {
public:
    // An item evolution id, or -1 for none.
    virtual int GetRandomEvolutionItemOfCurrentPool() = 0;
    virtual void OnStopCarousel() = 0;
    virtual void OnItemGetsCenter() = 0;

protected:
    ~ICarouselHolder() = default;
};

}  // namespace Korvane
