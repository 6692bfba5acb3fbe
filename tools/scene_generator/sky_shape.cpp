/*
 * Describes the sky's surface as a function of the meridian parameter s and the angle phi. zAt
 * gives the depth for s and sectionAt the cross-section there; point combines them. parameterAt
 * inverts zAt, which lets halfWidthAt answer by position instead. These functions split s at
 * capEnd and vaultEnd, so a change to one branch must keep its values matching at those joins and
 * in the inverse.
 */
#include "sky_shape.h"

#include "vec3d.h"

#include <algorithm>
#include <cmath>

namespace {

// The vault of the drift: half-width, crown and floor once the round cap is left
// behind, reached by this z.
const double kVaultHalfWidth = 7500.0, kVaultCrown = 3700.0, kVaultFloor = 3200.0;
const double kVaultSettled = 16000.0;
// The cap that closes the far end.
const double kEndCapLength = 3000.0;

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// At z = 0 all three sizes equal kSkyRadius, which meets the cap's rim without a step. Halfway, at
// z = 8000, t is 0.5: the half-width is 6750 and the floor 4600.
SkyShape::Section vaultSection(double z) {
    double t = smoothstep(0.0, kVaultSettled, z);
    // The crown rises and falls a little along the path, as a cloud deck would.
    double crown = kVaultCrown + 450.0 * std::sin(z / 9000.0);
    return {kSkyRadius + (kVaultHalfWidth - kSkyRadius) * t, kSkyRadius + (crown - kSkyRadius) * t,
            kSkyRadius + (kVaultFloor - kSkyRadius) * t};
}

} // namespace

double SkyShape::capEnd() const {
    // About the length of the cap's quarter ellipse.
    return (kSkyRadius + kSkyCapDepth) * kPi / 4.0;
}

double SkyShape::vaultEnd() const {
    return capEnd() + kVaultEndZ;
}

double SkyShape::length() const {
    return vaultEnd() + kEndCapLength * kPi / 2.0;
}

double SkyShape::zAt(double s) const {
    // The cosine runs from 1 to 0 over the cap, taking z from -kSkyCapDepth at the pole to 0 at
    // the rim.
    if (s < capEnd()) return -kSkyCapDepth * std::cos(s / capEnd() * kPi / 2.0);
    if (s < vaultEnd()) return s - capEnd();
    return kVaultEndZ + kEndCapLength * std::sin((s - vaultEnd()) / kEndCapLength);
}

SkyShape::Section SkyShape::sectionAt(double s) const {
    if (s < capEnd()) {
        double r = kSkyRadius * std::sin(s / capEnd() * kPi / 2.0);
        return {r, r, r};
    }
    if (s < vaultEnd()) return vaultSection(s - capEnd());
    Section end = vaultSection(kVaultEndZ);
    // Holding s at length() keeps the cosine from turning negative, which would flip the section
    // inside out.
    double k = std::cos((std::min(s, length()) - vaultEnd()) / kEndCapLength);
    return {end.halfWidth * k, end.crown * k, end.floor * k};
}

Vec3d SkyShape::point(double s, double phi) const {
    Section section = sectionAt(s);
    double c = std::cos(phi);
    // Two half ellipses of equal width, floor below and crown above; both give y = 0 at the walls,
    // so they join there.
    double y = c > 0.0 ? -section.floor * c : -section.crown * c;
    return Vec3d(section.halfWidth * std::sin(phi), y, zAt(s));
}

double SkyShape::parameterAt(double z) const {
    // A z beyond either pole is clamped to that pole, keeping acos and asin in their domain.
    if (z < 0.0) return capEnd() * std::acos(std::clamp(-z / kSkyCapDepth, 0.0, 1.0)) / (kPi / 2.0);
    if (z < kVaultEndZ) return capEnd() + z;
    return vaultEnd() +
           kEndCapLength * std::asin(std::clamp((z - kVaultEndZ) / kEndCapLength, 0.0, 1.0));
}

double SkyShape::halfWidthAt(double z, double y) const {
    Section section = sectionAt(parameterAt(z));
    double height = y >= 0.0 ? section.crown : section.floor;
    // Also catches the poles, where the height shrinks to 0 and the division below would fail. At
    // z = 0, y = 3600 the ratio is 0.6, giving 0.8 of 6000, or 4800.
    if (height <= 0.0 || std::abs(y) >= height) return 0.0;
    return section.halfWidth * std::sqrt(1.0 - (y / height) * (y / height));
}

double SkyShape::reach(double s, bool above) const {
    if (s < capEnd()) return kSkyRadius;
    // Past the vault's end the last section is kept, so the reach does not shrink to zero with the
    // closing cap.
    Section section = vaultSection(std::min(s, vaultEnd()) - capEnd());
    return above ? section.crown : section.floor;
}
