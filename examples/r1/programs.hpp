// The programs of the example file R1.
#pragma once

namespace examples::r1 {

int parimpar(int argc, char** argv);
int heron(int argc, char** argv);
int invertir(int argc, char** argv);
int primos(int argc, char** argv);
int dados(int argc, char** argv);

}  // namespace examples::r1
