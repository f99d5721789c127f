/*
 * Defines the browser and partner-shop requests; each clear replaces its record with a default
 * one.
 */
#include "app/core/records/relay_records.h"

namespace orvane {

Browser_Record Browser_Rec;
Meibo_Record Meibo_Rec;

void Browser_Rec_Clear() { Browser_Rec = Browser_Record{}; }
void Meibo_Rec_Clear() { Meibo_Rec = Meibo_Record{}; }

}  // namespace orvane
