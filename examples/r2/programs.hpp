// The programs of the example file R2.
#pragma once

namespace examples::r2 {

int espejo(int argc, char** argv);
int separa(int argc, char** argv);
int figura(int argc, char** argv);
int repite(int argc, char** argv);
int palabra(int argc, char** argv);

}  // namespace examples::r2
