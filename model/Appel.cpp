/*
 * Supplies the starting values of both call descriptions.
 */
#include "Appel.h"

TAppelDLG AppelDLGInitial() {
  return {{"Ici votre message", "En multiligne..."}, 0, 0, false, "0", soStandart};
}

// The escape \xEA ends at "t", no hex digit.
TAppelBOX AppelBOXInitial() {
  return {"Titre de la fen\xEAtre", {"Ici votre message", "En multiligne..."}, 0, 0, 1,
          soStandart};
}
