// Script files as the runner reads them: the statements of the text, every scanner over each
// statement, and the label search of each label a statement names.

#include <cstdint>

#include "fuzz/fuzz_root.h"
#include "game/script/scriptreader.h"
#include "game/script/scriptstatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.txt", data, size);
  TScriptReader reader;
  if (!reader.Open("in.txt")) return 0;
  TScriptStatement st;
  // A jump may lead back: a bounded number of statements, as a frame runs them.
  for (int n = 0; n < 4096 && reader.NextStatement(st); ++n) {
    char text[64], label[64];
    int value = 0;
    // The scanners in the orders the handlers use: If, then text arguments, then the rest.
    st.ReadVarName(text, 32);
    st.ReadCompare(text, 3);
    st.ReadInt(&value);
    const int hasLabel = st.ReadLabel(label, sizeof(label));
    st.ReadString(text, 32);
    st.ReadString(text, 2);
    st.ReadInt(&value);
    st.Rewind();
    st.ReadString(text, sizeof(text));
    st.ReadLabel(text, 3);
    if (hasLabel) reader.Find(label);
  }
  return 0;
}
