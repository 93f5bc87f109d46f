#include "hero/HeroCtrl.h"

// Root motion stays off while the throw plays.
Coroutine HeroCtrl::SpiderThrowOff() {
    co_await WaitForSeconds(1.5f);
    spiderThrow = true;
}
