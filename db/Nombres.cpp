/*
 * Fixed word lists for the demo data, each a namespace-level std::vector built during dynamic
 * static initialization, so code running from another file's static initializer may find them
 * still empty. Entries mix accented letters, ñ, apostrophes (O'Brien, D'Angelo), an ampersand and
 * an escaped double quote, so any code that puts them into SQL text has to escape them. The lists
 * run from 6 to 48 entries, so an index valid for one list may be out of range for another.
 */
#include "db/Nombres.h"

namespace lumbra::db::detalle::nombres {

// Forty given names, four rows of ten, all with a written accent; none has an apostrophe or a
// blank.
const std::vector<const char*> kNombres = {
    "José",     "María",     "Inés",    "Ramón",    "Martín",    "Sofía",   "Agustín", "Lucía",    "Nicolás", "Belén",
    "Héctor",   "Mónica",    "Julián",  "Verónica", "Sebastián", "Andrea",  "Raúl",    "Valeria",  "Germán",  "Noelia",
    "Patricio", "Florencia", "Matías",  "Rocío",    "Joaquín",   "Mariana", "Tomás",   "Gabriela", "Esteban", "Lorena",
    "Cristian", "Silvina",   "Ignacio", "Natalia",  "Fabián",    "Daniela", "Rubén",   "Carolina", "Álvaro",  "Ángela",
};

// Forty surnames, five rows of eight. Four of them (O'Brien, D'Alessandro, O'Connor and the like)
// carry an apostrophe that a SQL literal must double.
const std::vector<const char*> kApellidos = {
    "Pérez",    "Gómez",  "Fernández", "Rodríguez", "López",      "Martínez", "García",    "Sánchez",
    "Romero",   "Díaz",   "Álvarez",   "Muñoz",     "Ibáñez",     "Núñez",    "O'Brien",   "D'Alessandro",
    "O'Connor", "Peña",   "Gutiérrez", "Giménez",   "Ojeda",      "Benítez",  "Domínguez", "Suárez",
    "Ríos",     "Acuña",  "Castaño",   "Quiñones",  "Echeverría", "Zúñiga",   "Ferreyra",  "Aguirre",
    "Sosa",     "Medina", "Herrera",   "Cáceres",   "Villalba",   "Godoy",    "Maldonado", "Brizuela",
};

// Twenty trade words; some are two or three words long ("Cooperativa Agrícola", "Estación de
// Servicio"), so code that splits the result on blanks would cut them.
const std::vector<const char*> kEmpresasRubro = {
    "Agropecuaria", "Transportes", "Metalúrgica",          "Frigorífico", "Lácteos",
    "Constructora", "Molinos",     "Cooperativa Agrícola", "Aserradero",  "Industrias Plásticas",
    "Laboratorios", "Textil",      "Panificadora",         "Curtiembre",  "Estación de Servicio",
    "Clínica",      "Hotel",       "Supermercado",         "Acopio",      "Fundición",
};

// Thirty place-like name parts. "D'Angelo" and "O'Higgins" hold apostrophes, "Pérez Hnos." already
// ends in a company form, and "Ruta 34" holds a digit.
const std::vector<const char*> kEmpresasNombre = {
    "Los Álamos",   "del Paraná",   "San Martín",   "La Pampa",      "Santa Rosa",     "Ñandubay",
    "D'Angelo",     "El Ombú",      "Unión",        "La Candelaria", "Güemes",         "San José",
    "El Ceibo",     "Don Ramón",    "La Esperanza", "Río Salado",    "Los Aromos",     "Del Litoral",
    "Pérez Hnos.",  "O'Higgins",    "La Cañada",    "Villa María",   "Las Acacias",    "Sur Andino",
    "Cruz del Sur", "Los Tréboles", "Mar Dulce",    "San Jerónimo",  "Los Quebrachos", "Ruta 34",
};

// Six company forms, each ending in a period; most hold several periods ("S.R.L.", "Coop. Ltda.").
const std::vector<const char*> kSociedades = {"S.A.", "S.R.L.", "S.A.S.", "Hnos.", "S.C.", "Coop. Ltda."};

// Fifteen complete supplier names that already include their company form; one holds "&" and two
// hold apostrophes.
const std::vector<const char*> kProveedores = {
    "Rodamientos del Centro S.A.",
    "Distribuidora Eléctrica Rosario S.R.L.",
    "Hidráulica O'Neill S.A.",
    "Ferretería Industrial Núñez",
    "Lubricantes Santa Fe S.A.",
    "Refrigeración Polar S.R.L.",
    "Aceros y Perfiles Güemes S.A.",
    "Automatización Díaz & Cía.",
    "Correas y Transmisiones Peña S.R.L.",
    "Bulonera del Litoral",
    "Soldaduras Ibáñez S.A.",
    "Electrónica D'Amico S.R.L.",
    "Mangueras y Conexiones Sur S.A.",
    "Neumática Aconcagua S.R.L.",
    "Pinturas Castaño S.A.",
};

// Twenty street names; several are abbreviated with a period ("Bv.", "Av."), and "9 de Julio"
// begins with a digit, so the street is not always all letters.
const std::vector<const char*> kCalles = {
    "Bv. Oroño",   "Av. San Martín", "Córdoba",       "Mitre",        "Sarmiento", "Belgrano",       "9 de Julio",
    "Tucumán",     "Entre Ríos",     "Urquiza",       "Rivadavia",    "Güemes",    "Av. Pellegrini", "Moreno",
    "Av. Francia", "Laprida",        "Juan B. Justo", "Pasaje Ñandú", "Dorrego",   "Av. Alberdi",
};

// Sixteen entries, each three fields joined by "|": locality, postcode, province. Splitting
// "Rosario|2000|Santa Fe" on '|' gives three parts, the postcode as text.
const std::vector<const char*> kLocalidades = {
    "Rosario|2000|Santa Fe",     "Santa Fe|3000|Santa Fe",        "Paraná|3100|Entre Ríos",
    "Córdoba|5000|Córdoba",      "Río Cuarto|5800|Córdoba",       "Venado Tuerto|2600|Santa Fe",
    "Rafaela|2300|Santa Fe",     "San Lorenzo|2200|Santa Fe",     "Villa Constitución|2919|Santa Fe",
    "Casilda|2170|Santa Fe",     "Cañada de Gómez|2500|Santa Fe", "Gualeguaychú|2820|Entre Ríos",
    "Concordia|3200|Entre Ríos", "San Nicolás|2900|Buenos Aires", "Pergamino|2700|Buenos Aires",
    "Junín|6000|Buenos Aires",
};

// Forty-eight articles of the fields declared in Nombres.h. The costs are whole pesos, from 60 to
// 412000, which fit an int; the units are "UN", "LT", "KG" and "MT", stored fitted to 4 ("  UN").
// Four entries have ivaReducido set.
const std::vector<ArticuloBase> kArticulos = {
    {"Rodamiento 6204 2RS", "UN", 4850, false},
    {"Rodamiento 6305 ZZ", "UN", 7320, false},
    {"Rodamiento de rodillos 22210", "UN", 38900, false},
    {"Filtro de aceite", "UN", 6210, false},
    {"Filtro de aire compresor", "UN", 15400, false},
    {"Filtro separador aire-aceite", "UN", 42800, false},
    {"Correa en V A-42", "UN", 3980, false},
    {"Correa en V B-55", "UN", 5260, false},
    {"Correa dentada HTD 8M-1200", "UN", 21700, false},
    {"Aceite hidráulico ISO 68", "LT", 2890, false},
    {"Aceite para compresor a tornillo", "LT", 6450, false},
    {"Grasa de litio EP2", "KG", 4120, false},
    {"Manguera hidráulica 1/2\" R2", "MT", 5980, false},
    {"Manguera de aire 3/8\"", "MT", 1860, false},
    {"Junta tórica 25x3", "UN", 310, false},
    {"Kit de juntas de bomba", "UN", 18750, false},
    {"Retén 35x52x7", "UN", 940, false},
    {"Buje de bronce 40 mm", "UN", 7600, false},
    {"Contactor 25 A bobina 220 V", "UN", 24300, false},
    {"Guardamotor 10-16 A", "UN", 31200, false},
    {"Relé térmico 7-10 A", "UN", 16800, false},
    {"Electroválvula 1/2\" 24 V", "UN", 27400, false},
    {"Sensor inductivo M18", "UN", 13900, false},
    {"Final de carrera a rodillo", "UN", 8700, false},
    {"Cable tipo taller 3x2,5 mm²", "MT", 1540, false},
    {"Cable unipolar 4 mm²", "MT", 690, false},
    {"Tornillo hexagonal M10x40", "UN", 120, false},
    {"Tuerca autofrenante M10", "UN", 60, false},
    {"Pintura epoxi gris", "LT", 9800, false},
    {"Disco de corte 115 mm", "UN", 850, false},
    {"Electrodo E6013 2,5 mm", "KG", 5600, false},
    {"Fusible NH 63 A", "UN", 4300, false},
    {"Termocupla tipo K", "UN", 11200, false},
    {"Presostato de alta", "UN", 19600, false},
    {"Gas refrigerante R-404A", "KG", 14500, false},
    {"Gas refrigerante R-134a", "KG", 11800, false},
    {"Capacitor de marcha 30 µF", "UN", 4950, false},
    {"Ventilador axial 250 mm", "UN", 36700, false},
    {"Variador de frecuencia 4 kW", "UN", 389000, true},
    {"Fuente 24 V 5 A", "UN", 28300, false},
    {"Módulo de entradas digitales PLC", "UN", 152000, true},
    {"Acople elástico", "UN", 17400, false},
    {"Cadena de rodillos ASA 60", "MT", 12800, false},
    {"Piñón Z15 ASA 60", "UN", 15600, false},
    {"Válvula esférica 1\" bronce", "UN", 9200, false},
    {"Manómetro 0-16 bar", "UN", 6800, false},
    {"Motorreductor 1,5 HP 1:20", "UN", 412000, true},
    {"Bomba dosificadora", "UN", 268000, true},
};

// Eighteen equipment pairs: a description and a model text. Models may hold commas, slashes and
// digits ("Mega 40 t/h", "Czerweny 5,5 HP").
const std::vector<EquipoBase> kEquipos = {
    {"Compresor a tornillo", "Atlas Copco GA 30"},
    {"Compresor a pistón", "Schulz MSV 40"},
    {"Bomba centrífuga", "Grundfos CR 10"},
    {"Bomba sumergible", "Rowa Sub 50"},
    {"Motor eléctrico 15 HP", "WEG W22 15 HP"},
    {"Motor eléctrico 5,5 HP", "Czerweny 5,5 HP"},
    {"Tablero de comando", "Siemens S7-1200"},
    {"Cámara frigorífica", "Bitzer 4FES-5"},
    {"Equipo de aire acondicionado", "Surrey 5 TR"},
    {"Autoelevador", "Toyota 8FG25"},
    {"Caldera", "Fontanet 2000 kcal"},
    {"Grupo electrógeno", "Caterpillar C9"},
    {"Torno paralelo", "Tornomatic 1500"},
    {"Cinta transportadora", "Transmet 12 m"},
    {"Secadora de granos", "Mega 40 t/h"},
    {"Balanza de camiones", "Alfa 80 t"},
    {"Prensa hidráulica", "Hidromec 100 t"},
    {"Mezcladora industrial", "Maquinarias Peña M-500"},
};

// Twelve one-sentence fault texts; one holds an escaped double quote and several hold semicolons,
// which matter to any code that splits or quotes them.
const std::vector<const char*> kFallas = {
    "Equipo no arranca; revisar alimentación y comando.",   "Pérdida de aceite por el retén del eje.",
    "Ruido anormal en rodamientos del lado acople.",        "Baja presión de trabajo; posible pérdida en circuito.",
    "Sobretemperatura; el térmico corta a los 20 minutos.", "Mantenimiento preventivo según plan anual.",
    "No enfría; controlar carga de gas y presostatos.",     "Vibración excesiva; verificar alineación y balanceo.",
    "Falla intermitente en el sensor de posición.",         "Instalación y puesta en marcha de equipo nuevo.",
    "Cliente informa olor a quemado en el tablero.",        "Revisión general solicitada por el \"jefe de planta\".",
};

// Eight diary sentences, each ending in a period; some hold semicolons.
const std::vector<const char*> kDiarios = {
    "Se desarma el equipo y se verifica el estado de los componentes.",
    "Se reemplazan rodamientos y retenes; se lubrica.",
    "Se recablea el tablero y se ajustan borneras.",
    "Prueba en vacío y con carga; funcionamiento correcto.",
    "Se espera la llegada de repuestos del proveedor.",
    "Se carga gas refrigerante y se controla el sobrecalentamiento.",
    "Se alinea el acople con comparador; vibración dentro de norma.",
    "Se reprograma el PLC y se documentan los cambios.",
};

// Six short concept texts with no quotes or apostrophes.
const std::vector<const char*> kOtrosConceptos = {
    "Traslado del equipo al taller",
    "Viático del técnico",
    "Flete de repuestos",
    "Alquiler de grúa",
    "Servicio de urgencia fuera de horario",
    "Disposición de residuos especiales",
};

}  // namespace lumbra::db::detalle::nombres
