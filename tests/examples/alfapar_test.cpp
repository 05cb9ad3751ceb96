// ALFAPAR: words cut at the eight delimiters, in character-code order; empty phrases; end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

const std::string kAlfaparAsk = "\n- Ordenación alfabética de las palabras de una frase -\n\nFrase: ";

}  // namespace

TEST(Alfapar, Transcripts) {
  std::string b_times_100;
  for (int i = 0; i < 100; ++i) b_times_100 += "b ";
  std::string b_lines_64;
  for (int i = 0; i < 64; ++i) b_lines_64 += "b\n";

  expect_transcripts("m3", "alfapar", {
      {"repeated words stay, punctuation goes", "la casa, el perro; el gato.\n",
       kAlfaparAsk + "\ncasa\nel\nel\ngato\nla\nperro\n", 0},
      {"every delimiter", "uno\tdos.tres,cuatro;cinco:seis'siete`ocho\n",
       kAlfaparAsk + "\ncinco\ncuatro\ndos\nocho\nseis\nsiete\ntres\nuno\n", 0},
      {"capitals, then small letters, then accented letters", "árbol abeja Zorro\n",
       kAlfaparAsk + "\nZorro\nabeja\nárbol\n", 0},
      // Codes: z 0x7A, ñ 0xA4, Ñ 0xA5, ¿ 0xA8; a prefix comes first.
      {"code page 437 order above 127", "¿Qué? ñu zeta Ñu casas casa\n",
       kAlfaparAsk + "\ncasa\ncasas\nzeta\nñu\nÑu\n¿Qué?\n", 0},
      {"marks, quotes and digits belong to words", "\"hola\" ¡ya! 2x\n",
       kAlfaparAsk + "\n\"hola\"\n2x\n¡ya!\n", 0},
      {"delimiters only", "   ,\n", kAlfaparAsk, 0},
      {"an empty line", "\n", kAlfaparAsk, 0},
      // The first 127 characters hold 64 one-letter words; the rest of the line is dropped.
      {"a phrase longer than the line buffer", b_times_100 + "a\n", kAlfaparAsk + "\n" + b_lines_64, 0},
      {"end of input", "", kAlfaparAsk + "\n", 1},
  });
}
