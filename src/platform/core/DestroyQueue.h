#pragma once

class Object;

// Destruction requests, carried out at the end of the frame once their delay has passed.
class DestroyQueue {
public:
    static void Add(Object* obj, float delay);
    static void ProcessDue();
    static void Clear();
    static int pending();
};
