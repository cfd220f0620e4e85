#!/usr/bin/env python3
"""Builds databases from the schema, seed and caption scripts with isql and checks them."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
from expected_schema import CAPTION_TYPE, GENERATORS, MENU, TABLES

LANGUAGES = ['en', 'bg', 'tr']
ARGS = None


class Isql:
    def __init__(self, isql, database):
        self.isql = isql
        self.database = database

    def run(self, sql):
        proc = subprocess.run([self.isql, '-q', '-bail', '-ch', 'UTF8', '-user', 'SYSDBA', self.database],
                              input=sql.encode('utf-8'), capture_output=True, timeout=120)
        err = proc.stderr.decode('utf-8', 'replace')
        if proc.returncode != 0 or err.strip():
            raise RuntimeError(f'isql failed ({proc.returncode}): {err}\n--- statement ---\n{sql[:2000]}')
        return proc.stdout.decode('utf-8')

    def run_file(self, path):
        with open(path, encoding='utf-8') as f:
            return self.run(f.read())

    def rows(self, select):
        """Rows of a SELECT as lists of (column, value) pairs; None for NULL. Values are one line."""
        out = self.run('SET LIST ON;\n' + select.rstrip().rstrip(';') + ';\n')
        rows, row = [], []
        for line in out.split('\n'):
            if not line.strip():
                if row:
                    rows.append(row)
                    row = []
                continue
            m = re.match(r'(\S+)\s*(.*?)\s*$', line)
            value = None if m.group(2) == '<null>' else m.group(2)
            row.append((m.group(1), value))
        if row:
            rows.append(row)
        return rows

    def dicts(self, select):
        return [dict(r) for r in self.rows(select)]

    def text_blob(self, select):
        """One text value that may span lines, read as the single column of a one-row result."""
        out = self.run('SET LIST ON;\n' + select.rstrip().rstrip(';') + ';\n')
        m = re.match(r'\s*\S+ +(.*\S)\s*$', out, re.S)
        return m.group(1)


def create_database(path, languages_file):
    if os.path.exists(path):
        os.remove(path)
    create = Isql(ARGS.isql, path)
    proc = subprocess.run([ARGS.isql, '-q'], input=f"CREATE DATABASE '{path}' USER 'SYSDBA';\n".encode(),
                          capture_output=True, timeout=60)
    if proc.returncode != 0 or proc.stderr.strip():
        raise RuntimeError(proc.stderr.decode())
    for name in ['schema.sql', 'seed.sql', languages_file]:
        create.run_file(os.path.join(ARGS.sql_dir, name))
    return create


def with_filter(statement, condition):
    """The statement with condition as its WHERE clause, placed before the outer ORDER BY."""
    head, sep, tail = statement.rpartition('ORDER BY')
    assert sep, 'group statement without ORDER BY'
    return f'{head}WHERE ({condition})\n{sep}{tail}'


class ScriptsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = {lang: create_database(os.path.join(ARGS.work_dir, f'scripts-{lang}.fdb'),
                                        f'captions-{lang}.sql') for lang in LANGUAGES}
        cls.en = cls.db['en']
        kinds = cls.en.dicts("""
            SELECT TRIM(rf.RDB$RELATION_NAME) AS T, TRIM(rf.RDB$FIELD_NAME) AS C, f.RDB$FIELD_TYPE AS FT,
                   COALESCE(f.RDB$FIELD_SUB_TYPE, 0) AS ST, COALESCE(f.RDB$CHARACTER_SET_ID, -1) AS CS,
                   IIF(f.RDB$COMPUTED_BLR IS NULL, 0, 1) AS COMPUTED
            FROM RDB$RELATION_FIELDS rf
            JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
            JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
            WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0""")
        codes = {('8', '0'): 'I', ('27', '0'): 'F', ('37', '0'): 'S', ('12', '0'): 'D', ('13', '0'): 'T',
                 ('261', '0'): 'B', ('261', '1'): 'X'}
        cls.columns = {}
        for k in kinds:
            cls.columns.setdefault(k['T'], {})[k['C']] = dict(k, kind=codes.get((k['FT'], k['ST']), '?'))

    def test_every_table_has_its_columns_of_their_kind(self):
        self.assertEqual(sorted(self.columns), sorted(TABLES))
        for table, columns in TABLES.items():
            expected = dict(c.split(":") for c in columns)
            with self.subTest(table=table):
                actual = {name: col['kind'] for name, col in self.columns[table].items()}
                self.assertEqual(actual, expected)

    def test_text_is_unicode_fss(self):
        for table, cols in self.columns.items():
            for name, col in cols.items():
                if col['kind'] in ('S', 'X'):
                    with self.subTest(column=f'{table}.{name}'):
                        self.assertEqual(col['CS'], '3')  # UNICODE_FSS

    def test_every_table_is_keyed_by_its_key_column(self):
        keys = self.en.dicts("""
            SELECT TRIM(rc.RDB$RELATION_NAME) AS T, TRIM(s.RDB$FIELD_NAME) AS C
            FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME
            WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'""")
        self.assertEqual({k['T']: k['C'] for k in keys},
                         {t: t.split('_')[0] + '_KEY' for t in TABLES})

    def test_reference_columns_are_indexed(self):
        indexed = {(i['T'], i['C']) for i in self.en.dicts("""
            SELECT TRIM(i.RDB$RELATION_NAME) AS T, TRIM(s.RDB$FIELD_NAME) AS C
            FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME
            WHERE s.RDB$FIELD_POSITION = 0""")}
        wanted = [('MAL02_IO_RECORDS', c) for c in
                  ['MAL02_CR_DATE', 'CAR01_KEY', 'CAR02_KEY', 'CAR01_KEY1', 'CAR02_KEY1', 'GEN02_KEY', 'GEN03_KEY',
                   'GEN04_KEY', 'GEN05_KEY', 'MAL01_KEY', 'SQL01_KEY', 'SYS01_KEY']] + [
            ('CAR02_ADRESLER', 'CAR01_KEY'), ('SQL01_FRREPORTS', 'SQL04_KEY'), ('SYS03_MENUERISIM', 'SYS01_KEY'),
            ('SQL05_FRREPORTSERISIM', 'SYS01_KEY'), ('SQL03_WIZARDFIELDS', 'SQL03_FLD_NAME'),
            ('INV02_IO_RECORDS', 'INV01_KEY'), ('SQL06_OLDHEADER_DETAILS', 'SQL02_KEY'),
            ('MAL04_CPRICES', 'MAL01_KEY')]
        for pair in wanted:
            with self.subTest(index=pair):
                self.assertIn(pair, indexed)

    def test_generators_exist(self):
        names = {g['G'] for g in self.en.dicts(
            'SELECT TRIM(RDB$GENERATOR_NAME) AS G FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0')}
        self.assertEqual(names, set(GENERATORS))

    def test_generators_start_past_seeded_keys(self):
        for lang, db in self.db.items():
            for table, generator in [('SYS02_MENULER', 'SYS02_KEY'), ('SQL04_WIZARDHEADER', 'SQL04_KEY'),
                                     ('SQL03_WIZARDFIELDS', 'SQL03_KEY')]:
                with self.subTest(lang=lang, generator=generator):
                    row = db.dicts(f'SELECT GEN_ID({generator}, 0) AS G, (SELECT MAX({generator}) FROM {table}) '
                                   'AS M FROM RDB$DATABASE')[0]
                    self.assertGreaterEqual(int(row['G']), int(row['M']))

    def test_net_weight_is_gross_minus_tare_and_empty_without_either(self):
        cases = [  # key, gross, tare, net
            (1, '30000', '12000.5', 17999.5),
            (2, '30000', 'NULL', None),
            (3, 'NULL', '12000', None),
            (4, 'NULL', 'NULL', None),
            (5, '500', '500', 0.0),
        ]
        inserts = ''.join(f'INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) '
                          f'VALUES ({k}, {g}, {t});\n' for k, g, t, _ in cases)
        out = self.en.dicts(inserts + 'SELECT MAL02_KEY AS K, MAL02_NET_WEIGHT AS N FROM MAL02_IO_RECORDS '
                            'WHERE MAL02_KEY <= 5 ORDER BY MAL02_KEY;\nROLLBACK')
        net = {int(r['K']): (None if r['N'] is None else float(r['N'])) for r in out}
        for key, gross, tare, expected in cases:
            with self.subTest(gross=gross, tare=tare):
                self.assertEqual(net[key], expected)

    def test_post_event_procedure_posts(self):
        params = self.en.dicts("""SELECT TRIM(RDB$PARAMETER_NAME) AS P, RDB$PARAMETER_TYPE AS D
                                  FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = 'POST_EVENT'""")
        self.assertEqual(params, [{'P': 'EVENT', 'D': '0'}])
        for event in ['SYS_ACILKAPAT', 'SYS_GUNCEL_UYARI']:
            self.en.run(f'EXECUTE PROCEDURE "POST_EVENT" \'{event}\';\nCOMMIT;\n')

    def test_menu_entries_carry_the_dispatch_keys(self):
        rows = self.en.dicts('SELECT SYS02_KEY AS K, SYS02_ICERIK AS C, SYS02_GRUP AS G, SYS02_ALTGRUP AS A, '
                             'SYS02_FOREVER AS F, SYS02_MASTERICIN AS M FROM SYS02_MENULER')
        self.assertEqual(sorted(int(r['K']) for r in rows), sorted(MENU))
        for r in rows:
            key = int(r['K'])
            with self.subTest(key=key):
                if MENU[key] is not None:
                    # isql pads list output, so trailing blanks of a caption are not comparable here.
                    self.assertEqual(r['C'], MENU[key].rstrip())
                self.assertTrue(r['C'] and r['G'] and r['A'])
                self.assertEqual(r['F'], 'E' if key in (1, 2) else 'H')
                self.assertIn(r['M'], ('E', 'H'))

    def test_seed_holds_no_user(self):
        self.assertEqual(self.en.dicts('SELECT COUNT(*) AS N FROM SYS01_USERS'), [{'N': '0'}])

    def test_every_column_has_a_caption_in_every_language(self):
        for lang, db in self.db.items():
            rows = db.dicts('SELECT SQL03_KEY AS K, TRIM(SQL03_TABLE_NAME) AS T, TRIM(SQL03_FLD_NAME) AS C, '
                            'SQL03_FLD_DISPLAY AS D, SQL03_FLD_TYPE AS Y, SQL03_VISIBLE AS V '
                            'FROM SQL03_WIZARDFIELDS')
            captioned = {(r['T'], r['C']): r for r in rows}
            for table, cols in self.columns.items():
                for name, col in cols.items():
                    with self.subTest(lang=lang, column=f'{table}.{name}'):
                        row = captioned.get((table, name))
                        self.assertIsNotNone(row)
                        self.assertTrue(row['D'])
                        self.assertEqual(row['Y'], CAPTION_TYPE[col['kind']])
                        self.assertEqual(row['V'], 'E')
            by_name = {}
            for r in rows:
                by_name.setdefault(r['C'], set()).add(r['D'])
            for name, captions in by_name.items():
                with self.subTest(lang=lang, shared_column=name):
                    self.assertEqual(len(captions), 1, captions)

    def test_language_files_share_keys_and_differ_in_captions(self):
        rows = {lang: {r['K']: (r['T'], r['C'], r['D']) for r in db.dicts(
            'SELECT SQL03_KEY AS K, SQL03_TABLE_NAME AS T, SQL03_FLD_NAME AS C, SQL03_FLD_DISPLAY AS D '
            'FROM SQL03_WIZARDFIELDS')} for lang, db in self.db.items()}
        for lang in ['bg', 'tr']:
            with self.subTest(lang=lang):
                self.assertEqual({k: v[:2] for k, v in rows[lang].items()},
                                 {k: v[:2] for k, v in rows['en'].items()})
                differing = sum(rows[lang][k][2] != rows['en'][k][2] for k in rows['en'])
                self.assertGreater(differing, len(rows['en']) // 2)
        net = {lang: next(v[2] for v in r.values() if v[1] == 'MAL02_NET_WEIGHT') for lang, r in rows.items()}
        self.assertEqual(net, {'en': 'Net', 'bg': 'Нето', 'tr': 'Net'})
        gross = {lang: next(v[2] for v in r.values() if v[1] == 'MAL02_BRUT_WEIGHT') for lang, r in rows.items()}
        self.assertEqual(gross, {'en': 'Gross', 'bg': 'Бруто', 'tr': 'Brüt'})


class ReportGroupsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = create_database(os.path.join(ARGS.work_dir, 'groups.fdb'), 'captions-en.sql')
        cls.db.run("""
            INSERT INTO SYS01_USERS (SYS01_KEY, SYS01_ADI, SYS01_SOYADI, SYS01_KULLANICI_ADI)
              VALUES (1, 'Ivan', 'Petrov', 'ivan');
            INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD) VALUES (1, 'Own Quarry', 'OWN');
            INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD) VALUES (2, 'Client Build', 'CLI');
            INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (1, 1, 'Main 1', 'Varna');
            INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (2, 2, 'Site 9', 'Ruse');
            INSERT INTO GEN04_DRIVERS (GEN04_KEY, GEN04_NAME, GEN04_LAST_NAME) VALUES (1, 'Georgi', 'Ivanov');
            INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO) VALUES (1, 'B 1234 AB');
            INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'Yard 3');
            INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_NAME, MAL01_KOD) VALUES (1, 'Sand', 'S1');
            INSERT INTO GEN02_CONFIG (GEN02_KEY, GEN02_NAME) VALUES (1, 'ST1');
            INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, CAR01_KEY, CAR02_KEY, CAR01_KEY1, CAR02_KEY1, GEN02_KEY,
              GEN03_KEY, GEN04_KEY, GEN05_KEY, MAL01_KEY, SYS01_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2,
              MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_BRUT_WEIGHT_DATE, MAL02_BRUT_WEIGHT_TIME, MAL02_TARA_DATE,
              MAL02_TARA_TIME, MAL02_CR_DATE, MAL02_CR_TIME, MAL02_IO, MAL02_ISPRINT)
              VALUES (1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 14000, 32000, 32000, 14000, '2026-03-05', '10:20:00',
                      '2026-03-05', '09:00:00', '2026-03-05', '09:00:00', 1, 'H');
            INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_WEIGHING1, MAL02_IO) VALUES (2, 15000, 0);
            INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY, CAR02_KEY, SYS01_KEY)
              VALUES (1, '1', 2, 2, 1);
            INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO) VALUES (2, '2');
            INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_NET_WEIGHT, INV02_PRICE)
              VALUES (1, 1, 1, 18000, 3.5);
            INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_NET_WEIGHT, INV02_PRICE)
              VALUES (2, 1, 1, 2000, 4);
            COMMIT;""")

    def group(self, key):
        return self.db.text_blob(f'SELECT CAST(SQL04_SQL_SCRIPT AS VARCHAR(8000)) FROM SQL04_WIZARDHEADER WHERE SQL04_KEY = {key}')

    def assert_unique_columns(self, rows):
        for row in rows:
            names = [name for name, _ in row]
            self.assertEqual(len(names), len(set(names)), names)

    def test_groups_exist_for_all_users(self):
        rows = self.db.dicts('SELECT SQL04_KEY AS K, SQL04_MASTERICIN AS M FROM SQL04_WIZARDHEADER '
                             'ORDER BY SQL04_KEY')
        self.assertEqual(rows, [{'K': '31', 'M': 'H'}, {'K': '39', 'M': 'H'}])

    def test_weighing_ticket_prints_the_names_of_one_record(self):
        statement = self.group(31)
        self.assertEqual(len(self.db.rows(statement)), 2)
        rows = self.db.rows(with_filter(statement, 'MAL02_IO_RECORDS.MAL02_KEY=1'))
        self.assertEqual(len(rows), 1)
        self.assert_unique_columns(rows)
        ticket = dict(rows[0])
        expected = {
            'MAL02_KEY': '1', 'CAR01_NAME': 'Own Quarry', 'CAR02_CITY': 'Varna', 'CAR01_NAME1': 'Client Build',
            'CAR01_KOD1': 'CLI', 'CAR02_ADRES1': 'Site 9', 'CAR02_CITY1': 'Ruse', 'GEN03_CAR_NO': 'B 1234 AB',
            'GEN04_NAME': 'Georgi', 'GEN04_LAST_NAME': 'Ivanov', 'GEN05_NAME': 'Yard 3', 'MAL01_NAME': 'Sand',
            'GEN02_NAME': 'ST1', 'SYS01_KULLANICI_ADI': 'ivan', 'MAL02_BRUT_WEIGHT_DATE': '2026-03-05',
            'MAL02_BRUT_WEIGHT_TIME': '10:20:00.0000', 'MAL02_TARA_TIME': '09:00:00.0000',
        }
        self.assertEqual({k: ticket.get(k) for k in expected}, expected)
        self.assertEqual(float(ticket['MAL02_NET_WEIGHT']), 18000.0)
        self.assertEqual(float(ticket['MAL02_BRUT_WEIGHT']), 32000.0)
        self.assertEqual(float(ticket['MAL02_TARA']), 14000.0)

    def test_every_ticket_column_has_a_caption(self):
        row = self.db.rows(with_filter(self.group(31), 'MAL02_IO_RECORDS.MAL02_KEY=1'))[0]
        captioned = {r['C'] for r in self.db.dicts('SELECT TRIM(SQL03_FLD_NAME) AS C FROM SQL03_WIZARDFIELDS')}
        for name, _ in row:
            with self.subTest(column=name):
                self.assertIn(name, captioned)

    def test_invoice_prints_header_and_lines_with_names(self):
        statement = self.group(39)
        cases = [  # invoice key, line keys (None: invoice without lines), company name
            (1, ['1', '2'], 'Client Build'),
            (2, [None], None),
            (3, [], None),
        ]
        for key, lines, company in cases:
            with self.subTest(invoice=key):
                rows = self.db.rows(with_filter(statement, f'INV01_KEY={key}'))
                self.assert_unique_columns(rows)
                rows = [dict(r) for r in rows]
                self.assertEqual([r['INV02_KEY'] for r in rows], lines)
                for r in rows:
                    self.assertEqual(r['CAR01_NAME'], company)
                    self.assertEqual(r['INV01_NO'], str(key))
                    if r['INV02_KEY'] is not None:
                        self.assertEqual(r['MAL01_NAME'], 'Sand')
                        self.assertEqual(r['SYS01_KULLANICI_ADI'], 'ivan')


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument('--isql', default=shutil.which('isql-fb') or 'isql-fb')
    parser.add_argument('--sql-dir', required=True)
    parser.add_argument('--work-dir')
    ARGS, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory(dir=ARGS.work_dir) as work:
        ARGS.work_dir = work
        result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
