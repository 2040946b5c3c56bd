/*
 * Maps one animatable value onto the field that the current kind uses; both switches must pair
 * kinds and fields alike, or a transition would read one field and write another.
 */
#include "engine/display/filter.hpp"

namespace engine {

float Filter::parameter() const
{
    switch (kind) {
    case FilterKind::exposure:
        return exposure;
    case FilterKind::hue:
        return angle;
    case FilterKind::wobble:
        return amplitude;
    case FilterKind::linearWipe:
        return progress;
    // Desaturate, swirl, bulge and none share this field.
    default:
        return intensity;
    }
}

void Filter::setParameter(float value)
{
    switch (kind) {
    case FilterKind::exposure:
        exposure = value;
        break;
    case FilterKind::hue:
        angle = value;
        break;
    case FilterKind::wobble:
        amplitude = value;
        break;
    case FilterKind::linearWipe:
        progress = value;
        break;
    default:
        intensity = value;
        break;
    }
}

} // namespace engine
