// The language profiles the benchmark texts are made from, one per script or language group.
#pragma once

#include "text_generator.h"

namespace varnel_bench {

LanguageProfile EnglishProfile();
LanguageProfile WesternEuropeanProfile();
LanguageProfile CentralEuropeanProfile();
LanguageProfile SouthEuropeanProfile();
LanguageProfile BalticProfile();
LanguageProfile TurkishProfile();
LanguageProfile NordicProfile();
LanguageProfile CyrillicProfile();
LanguageProfile GreekProfile();
LanguageProfile ArabicProfile();
LanguageProfile HebrewProfile();
LanguageProfile ThaiProfile();
LanguageProfile HalfwidthKatakanaProfile();
LanguageProfile JapaneseProfile();
LanguageProfile KoreanProfile();
LanguageProfile SimplifiedChineseProfile();
LanguageProfile TraditionalChineseProfile();
LanguageProfile TaiwaneseProfile();

}  // namespace varnel_bench
