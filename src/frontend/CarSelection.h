#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

class GameObject;

// The suit-colour picker: paints two models in one colour of a list, steps through the list and
// on play stores the colour number and goes on to "Snow1".
class CarSelection : public Behaviour {
public:
    std::vector<Color> arry1;
    Ref<GameObject> truck;
    Ref<GameObject> truck1;

    void Awake() override;
    void Inspect(Inspector& out) override;

    // Steps the colour by `value` (the buttons pass +1 and -1), wrapping round the list.
    void OnCarChangeBtn(int value);
    void OnPlayBtn();

    int colourNumber() const { return currentCarNumber; }
    // `current` stepped by `value` and wrapped into 0..count-1 (0 for an empty list).
    static int Wrap(int current, int value, int count);

private:
    void Paint();

    int currentCarNumber = 0;
};
