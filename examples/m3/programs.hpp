// The programs of the example file M3.
#pragma once

namespace examples::m3 {

int ordena(int argc, char** argv);
int alfapar(int argc, char** argv);
int rebote(int argc, char** argv);
int espiral(int argc, char** argv);

}  // namespace examples::m3
