// SPDX-License-Identifier: MIT
#include "Calls.h"

// Style 0 is mtWarning, not the plainest entry, mtCustom.
TAppelDLG initialCallDLG() {
  return {{"Ici votre message", "En multiligne..."}, 0, 0, false, "0", soStandart};
}

// Defaut 1 reads entry 0, as defaultButton subtracts one.
TAppelBOX initialCallBOX() {
  return {"Titre de la fen\u00EAtre", {"Ici votre message", "En multiligne..."}, 0, 0, 1, soStandart};
}
