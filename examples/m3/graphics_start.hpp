// Opening and closing graphics around a drawing program of M3.
#pragma once

#include <functional>

#include "platform/graphics/graphics.hpp"

namespace examples::m3 {

// Opens graphics with detection; on failure writes "- No se pueden utilizar los
// gráficos de este ordenador." in text mode and returns status 1. Otherwise runs
// `program`, closes graphics and returns 0.
int run_with_graphics(const std::function<void(platform::graphics::Graphics&)>& program);

}  // namespace examples::m3
