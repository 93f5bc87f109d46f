/*
 * Answers name and tag queries on a state snapshot by comparing hashes, so no strings are needed;
 * an invalid snapshot matches nothing.
 */
#include "platform/anim/AnimatorStateInfo.h"

#include "platform/anim/AnimatorController.h"

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (!valid) return false;
    const uint32_t h = AnimatorStringToHash(name);
    return h == pathHash || h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return valid && AnimatorStringToHash(tag) == tagHash;
}
