// What the rest of the program changes of the sky: the sky model's date and time, the sun's
// sub-solar point, and the cloud picture. Each does nothing while the scene lacks its object.
#pragma once

#include <cstdint>
#include <string>

// Sets the sky model's local date and time (month 1-12); used from the next frame on.
void setSkyCalendarTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                        int32_t second);
// The sun's sub-solar point in radians, from which the next frame places the sun light.
void setSunPosition(double latitude, double longitude);
// Loads a cloud picture (a name relative to the installation, or absolute) and puts it on both
// cloud shells; an unreadable picture leaves the old clouds.
void applyCloudImage(const std::u16string& path);
