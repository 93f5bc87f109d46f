#pragma once
#include <memory>

// Base of everything that lives in a scene. Its life token lets weak handles (Ref) see destruction.
class Object {
public:
    struct Life {
        bool alive = true;
    };

    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<Life>& life() const { return life_; }
    bool alive() const { return life_->alive; }

    // Takes effect at the end of the frame, after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};
