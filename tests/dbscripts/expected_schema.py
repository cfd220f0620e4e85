"""Tables and columns of the Velmor database with their kinds.

I integer, F double precision, S text, D date, T time of day,
B binary BLOB, X text BLOB. Free columns are expanded by free()."""


def free(prefix, kind, letter, count):
    return [f'{prefix}_{kind}{i}:{letter}' for i in range(1, count + 1)]


TABLES = {
    'SYS01_USERS': ['SYS01_KEY:I', 'SYS01_ADI:S', 'SYS01_SOYADI:S', 'SYS01_UNVANI:S', 'SYS01_SIFRE:S',
                    'SYS01_KULLANICI_ADI:S', 'SYS01_KULLANICI_TIPI:S', 'SYS01_AKTIV:S'],
    'SYS02_MENULER': ['SYS02_KEY:I', 'SYS01_KEY:I', 'SYS02_GRUP:S', 'SYS02_ALTGRUP:S', 'SYS02_ICERIK:S',
                      'SYS02_MASTERICIN:S', 'SYS02_FOREVER:S'],
    'SYS03_MENUERISIM': ['SYS03_KEY:I', 'SYS01_KEY:I', 'SYS02_KEY:I'],
    'CAR01_FIRMALAR': ['CAR01_KEY:I', 'SYS01_KEY:I', 'SQL01_KEY:I', 'CAR01_VD_NO:S', 'CAR01_KOD:S',
                       'CAR01_NAME:S', 'CAR01_CR_DATE:D', 'CAR01_UP_DATE:D', 'CAR01_PERSONS:S', 'CAR01_TELS:S',
                       'CAR01_FAXS:S', 'CAR01_VD:S', 'CAR01_AKTIV:S']
                      + free('CAR01', 'TEXT', 'S', 2) + free('CAR01', 'VALUE', 'F', 2),
    'CAR02_ADRESLER': ['CAR02_KEY:I', 'CAR01_KEY:I', 'SYS01_KEY:I', 'CAR02_ADRES:S', 'CAR02_PERSONS:S',
                       'CAR02_KOD:S', 'CAR02_CITY:S'],
    'GEN01_SECIM': ['GEN01_KEY:I', 'GEN01_FLT:S', 'GEN01_LISTE:S'],
    'GEN03_CARS': ['GEN03_KEY:I', 'CAR01_KEY1:I', 'CAR02_KEY1:I', 'GEN04_KEY:I', 'SYS01_KEY:I',
                   'GEN03_CAR_NO:S', 'GEN03_STD_TARA:F', 'GEN03_REMORA:S', 'GEN03_NOT:S', 'GEN03_AKTIV:S'],
    'GEN04_DRIVERS': ['GEN04_KEY:I', 'SYS01_KEY:I', 'GEN04_NAME:S', 'GEN04_LAST_NAME:S', 'GEN04_EGN:S',
                      'GEN04_GSM:S', 'GEN04_AKTIV:S'],
    'GEN05_STORE': ['GEN05_KEY:I', 'SYS01_KEY:I', 'GEN05_KOD:S', 'GEN05_NAME:S', 'GEN05_AKTIV:S'],
    'MAL01_STOKKARTI': ['MAL01_KEY:I', 'SYS01_KEY:I', 'MAL01_NAME:S', 'MAL01_KOD:S', 'MAL01_UP_DATE:D',
                        'MAL01_CR_DATE:D', 'MAL01_NOT:S', 'MAL01_AKTIV:S', 'MAL01_TARA:F', 'MAL01_PRICE:F']
                       + free('MAL01', 'TEXT', 'S', 4) + free('MAL01', 'VALUE', 'F', 4),
    'MAL04_CPRICES': ['MAL04_KEY:I', 'MAL01_KEY:I', 'CAR01_KEY:I', 'SYS01_KEY:I', 'MAL04_PRICE:F',
                      'MAL04_PRICE_TYPE:S', 'MAL04_UP_DATE:D'],
    'GEN02_CONFIG': ['GEN02_KEY:I', 'SYS01_KEY:I', 'MAL01_KEY:I', 'CAR01_KEY:I', 'CAR01_KEY1:I', 'CAR02_KEY:I',
                     'CAR02_KEY1:I', 'SQL01_KEY:I', 'GEN03_KEY:I', 'GEN04_KEY:I', 'GEN05_KEY:I', 'GEN02_NAME:S',
                     'GEN02_COPY_LENGTH:I', 'GEN02_BEGIN_PACKET:S', 'GEN02_SEND_QUERY:S', 'GEN02_QUERY_TIME:I',
                     'GEN02_END_PACKET:S', 'GEN02_COPY_FROM:I', 'GEN02_BAUT_RATE:S', 'GEN02_COM_PORTNO:S',
                     'GEN02_TCP_PORTNO:I', 'GEN02_ACTIVE_PORT:S', 'GEN02_WEIGHING1:F', 'GEN02_WEIGHING2:F',
                     'GEN02_IOWHERE:S', 'GEN02_IO:I', 'GEN02_NOT:S'],
    'MAL02_IO_RECORDS': ['MAL02_KEY:I', 'CAR01_KEY:I', 'CAR02_KEY:I', 'CAR01_KEY1:I', 'CAR02_KEY1:I',
                         'GEN02_KEY:I', 'GEN03_KEY:I', 'GEN04_KEY:I', 'GEN05_KEY:I', 'MAL01_KEY:I', 'SQL01_KEY:I',
                         'SYS01_KEY:I', 'MAL02_WEIGHING1:F', 'MAL02_WEIGHING2:F', 'MAL02_BRUT_WEIGHT:F',
                         'MAL02_TARA:F', 'MAL02_NET_WEIGHT:F', 'MAL02_BRUT_WEIGHT_DATE:D',
                         'MAL02_BRUT_WEIGHT_TIME:T', 'MAL02_TARA_DATE:D', 'MAL02_TARA_TIME:T', 'MAL02_CR_DATE:D',
                         'MAL02_CR_TIME:T', 'MAL02_IO:I', 'MAL02_ISPRINT:S', 'MAL02_NOT:S']
                        + free('MAL02', 'TEXT', 'S', 9) + free('MAL02', 'VALUE', 'F', 9),
    'SQL03_WIZARDFIELDS': ['SQL03_KEY:I', 'SYS01_KEY:I', 'SQL03_TABLE_NAME:S', 'SQL03_FLD_NAME:S',
                           'SQL03_FLD_DISPLAY:S', 'SQL03_FLD_TYPE:S', 'SQL03_VISIBLE:S', 'SQL03_DEFAULT_CHO:S',
                           'SQL03_ENTER_MASK:S'],
    'SQL04_WIZARDHEADER': ['SQL04_KEY:I', 'SQL04_SQL_NAME:S', 'SQL04_SQL_SCRIPT:X', 'SQL04_SQL_SEMA:B',
                           'SQL04_SQL_GRP:S', 'SQL04_MASTERICIN:S'],
    'SQL01_FRREPORTS': ['SQL01_KEY:I', 'SQL04_KEY:I', 'SQL01_REPORT_NAME:S', 'SQL01_REPORT_BIN:B',
                        'SQL01_F_TUS_NO:S', 'SQL01_MASTERICIN:S'],
    'SQL05_FRREPORTSERISIM': ['SQL05_KEY:I', 'SYS01_KEY:I', 'SQL01_KEY:I'],
    'SQL02_OLDHEADER': ['SQL02_KEY:I', 'SQL04_KEY:I', 'SYS01_KEY:I', 'SQL02_HEADER_NAME:S',
                        'SQL02_UPDATE_ENBL:S', 'SQL02_TEMP_CREATE_ENBL:S'],
    'SQL06_OLDHEADER_DETAILS': ['SQL06_KEY:I', 'SQL02_KEY:I', 'SQL03_KEY:I', 'SYS01_KEY:I',
                                'SQL06_DATA_TIPI:S', 'SQL06_DATA:S', 'SQL06_TRK_DATA:S', 'SQL06_GIRIS_TIPI:S',
                                'SQL06_READ_ONLY:S'],
    'SQL02_FILTERS': ['SQL02_KEY:I', 'SQL04_KEY:I', 'SQL02_UPDATE_ENBL:S', 'SQL02_FILTER_NAME:S',
                      'SQL02_BIN:B'],
    'INV01_INVOICE': ['INV01_KEY:I', 'SYS01_KEY:I', 'CAR01_KEY:I', 'CAR02_KEY:I', 'INV01_NO:S',
                      'INV01_CR_DATE:D', 'INV01_UP_DATE:D']
                     + free('INV01', 'VALUE', 'F', 3) + free('INV01', 'TEXT', 'S', 3)
                     + ['INV01_NOT:S', 'INV01_AKTIV:S'],
    'INV02_IO_RECORDS': ['INV02_KEY:I', 'INV01_KEY:I', 'MAL01_KEY:I', 'INV02_BRUT_WEIGHT:F',
                         'INV02_NET_WEIGHT:F', 'INV02_PRICE:F', 'INV02_PRICE_TYPE:S', 'INV02_IO:I',
                         'INV02_PARTIAL_NO:S']
                        + free('INV02', 'VALUE', 'F', 3) + free('INV02', 'TEXT', 'S', 3)
                        + free('INV02', 'DATE', 'D', 3),
}

GENERATORS = ['SYS01_KEY', 'SYS02_KEY', 'CAR01_KEY', 'CAR02_KEY', 'GEN01_KEY', 'GEN02_KEY', 'GEN03_KEY',
              'GEN04_KEY', 'GEN05_KEY', 'MAL01_KEY', 'MAL02_KEY', 'MAL04_KEY', 'SQL01_KEY', 'SQL02_KEY',
              'SQL03_KEY', 'SQL04_KEY', 'SQL05_KEY', 'SQL06_KEY', 'INV01_KEY', 'INV02_KEY']

# Menu keys the main window dispatches on, with the caption of the window each opens.
MENU = {
    1: 'User Select', 2: 'IB Server 1.1', 3: 'User Define & Acess', 4: 'Field Names 1 ', 5: 'Choice 1.0',
    6: 'Report 1.1', 7: 'Materials 1.3', 8: 'Config 1.1', 9: 'Cars 1.3', 10: 'Drivers 1.1', 11: None,
    13: None, 14: 'Stores 1.1', 15: 'Company', 16: 'Velmor 7.2', 17: 'Menu Config 1.1', 18: 'Backup 1.1',
    20: 'Invoice 1.2',
}

# Caption dictionary type letter of each column kind.
CAPTION_TYPE = {'I': 'N', 'F': 'N', 'S': 'A', 'D': 'D', 'T': 'T', 'B': 'O', 'X': 'O'}
