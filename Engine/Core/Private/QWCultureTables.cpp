// Culture name parts known to the engine's internationalisation: ISO 639
// language codes (all two-letter codes and a few three-letter ones), ISO 3166-1
// region codes with the UN M.49 areas 001, 150 and 419, and ISO 15924 script
// codes. Each list is sorted, for binary search.
#include "QWCultureTables.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Must stay in strcmp order, because Contains() searches it by halving: an entry out of place
	// can be missed, or hide others. A shorter code goes before a longer one that starts with it,
	// so "as" stands before "ast" and "ast" before "av". Only lower case is listed, so "EN" is not
	// found.
	const char* const Languages[] = {
		"aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "ast", "av", "ay", "az", "ba", "be", "bg", "bh",
		"bi", "bm", "bn", "bo", "br", "bs", "ca", "ce", "ceb", "ch", "chr", "ckb", "co", "cr", "cs", "cu", "cv",
		"cy", "da", "de", "dsb", "dv", "dz", "ee", "el", "en", "eo", "es", "et", "eu", "fa", "ff", "fi", "fil",
		"fj", "fo", "fr", "fy", "ga", "gd", "gl", "gn", "gsw", "gu", "gv", "ha", "haw", "he", "hi", "ho", "hr",
		"hsb", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig", "ii", "ik", "io", "is", "it", "iu", "ja", "jv",
		"ka", "kg", "ki", "kj", "kk", "kl", "km", "kn", "ko", "kok", "kr", "ks", "ku", "kv", "kw", "ky", "la",
		"lb", "lg", "li", "ln", "lo", "lt", "lu", "lv", "mai", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms",
		"mt", "my", "na", "nb", "nd", "nds", "ne", "ng", "nl", "nn", "no", "nr", "nv", "ny", "oc", "oj", "om",
		"or", "os", "pa", "pi", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "rw", "sa", "sat", "sc", "sd",
		"se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv", "sw", "ta", "te", "tg",
		"th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo",
		"wa", "wo", "xh", "yi", "yo", "yue", "za", "zgh", "zh", "zu",
	};

	// Digits have lower byte values than letters, so the three numeric areas come before "AD".
	// Other numeric codes are unknown here, even where the two-letter form of the same region is
	// listed: "US" is found, "840" is not.
	const char* const Regions[] = {
		"001", "150", "419", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW",
		"AX", "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS",
		"BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR",
		"CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER", "ES",
		"ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL", "GM", "GN",
		"GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM",
		"IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR",
		"KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME",
		"MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY",
		"MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG",
		"PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB",
		"SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY",
		"SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA",
		"UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "XK", "YE", "YT", "ZA",
		"ZM", "ZW",
	};

	// The comparison is by byte, so "latn" or "LATN" does not match "Latn". Of the codes starting
	// with Q only the two listed here are known, so "Qaab" gives false. A new code has to go in at
	// its sorted place, as "Hans" stands between "Hano" and "Hant".
	const char* const Scripts[] = {
		"Adlm", "Afak", "Aghb", "Ahom", "Arab", "Aran", "Armi", "Armn", "Avst", "Bali", "Bamu", "Bass", "Batk",
		"Beng", "Bhks", "Blis", "Bopo", "Brah", "Brai", "Bugi", "Buhd", "Cakm", "Cans", "Cari", "Cham", "Cher",
		"Cirt", "Copt", "Cprt", "Cyrl", "Cyrs", "Deva", "Dsrt", "Dupl", "Egyd", "Egyh", "Egyp", "Elba", "Ethi",
		"Geok", "Geor", "Glag", "Goth", "Gran", "Grek", "Gujr", "Guru", "Hanb", "Hang", "Hani", "Hano", "Hans",
		"Hant", "Hatr", "Hebr", "Hira", "Hluw", "Hmng", "Hrkt", "Hung", "Inds", "Ital", "Jamo", "Java", "Jpan",
		"Jurc", "Kali", "Kana", "Khar", "Khmr", "Khoj", "Kitl", "Kits", "Knda", "Kore", "Kpel", "Kthi", "Lana",
		"Laoo", "Latf", "Latg", "Latn", "Leke", "Lepc", "Limb", "Lina", "Linb", "Lisu", "Loma", "Lyci", "Lydi",
		"Mahj", "Mand", "Mani", "Marc", "Maya", "Mend", "Merc", "Mero", "Mlym", "Modi", "Mong", "Moon", "Mroo",
		"Mtei", "Mult", "Mymr", "Narb", "Nbat", "Newa", "Nkgb", "Nkoo", "Nshu", "Ogam", "Olck", "Orkh", "Orya",
		"Osge", "Osma", "Palm", "Pauc", "Perm", "Phag", "Phli", "Phlp", "Phlv", "Phnx", "Piqd", "Plrd", "Prti",
		"Qaaa", "Qabx", "Rjng", "Roro", "Runr", "Samr", "Sara", "Sarb", "Saur", "Sgnw", "Shaw", "Shrd", "Sidd",
		"Sind", "Sinh", "Sora", "Sund", "Sylo", "Syrc", "Syre", "Syrj", "Syrn", "Tagb", "Takr", "Tale", "Talu",
		"Taml", "Tang", "Tavt", "Telu", "Teng", "Tfng", "Tglg", "Thaa", "Thai", "Tibt", "Tirh", "Ugar", "Vaii",
		"Visp", "Wara", "Wole", "Xpeo", "Xsux", "Yiii", "Zinh", "Zmth", "Zsye", "Zsym", "Zxxx", "Zyyy", "Zzzz",
	};

	// Takes the array by reference so that its length N is deduced from the list itself; adding or
	// removing a code leaves no count to keep in step. Passing a plain pointer would not compile.
	template <size_t N>
	bool Contains(const char* const (&List)[N], const char* Code)
	{
		// The comparator orders by strcmp, the order the lists are written in; the default
		// comparison of const char* would compare addresses. Code must be NUL-terminated and not
		// null, since strcmp reads it; an empty one is just not found.
		return std::binary_search(List, List + N, Code, [](const char* A, const char* B) { return std::strcmp(A, B) < 0; });
	}
}

namespace QWCulturePrivate
{
	// None of the three lookups folds case or takes a whole culture name: for "fr-CA" the caller
	// asks about "fr" and "CA" apart.
	bool IsKnownLanguage(const char* Code) { return Contains(Languages, Code); }
	bool IsKnownRegion(const char* Code) { return Contains(Regions, Code); }
	bool IsKnownScript(const char* Code) { return Contains(Scripts, Code); }
}
