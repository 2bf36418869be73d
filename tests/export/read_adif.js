// Reads an ADIF file with the adif-parser-ts package (an ADIF parser of its own, from the npm
// registry) and prints what it found, one tab-separated line per item, for adif_reader_test.cc:
//   HEADER  adif_ver  programid  programversion  created_timestamp
//   QSO     call  band  mode  qso_date  time_on  stx_string  srx_string  nr_sent  nr_rcvd  contest_id
// Exit 1 with the parser's message when it refuses the file.
'use strict';
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const fields = (record, names) => names.map((n) => (record[n] === undefined ? '-' : record[n])).join('\t');
let adi;
try {
  adi = AdifParser.parseAdi(fs.readFileSync(process.argv[2], 'latin1'));
} catch (e) {
  console.error('refused: ' + e.message);
  process.exit(1);
}
const out = ['HEADER\t' + fields(adi.header || {}, ['adif_ver', 'programid', 'programversion', 'created_timestamp'])];
for (const r of adi.records || []) {
  out.push('QSO\t' + fields(r, ['call', 'band', 'mode', 'qso_date', 'time_on', 'stx_string', 'srx_string',
                                'nr_sent', 'nr_rcvd', 'contest_id']));
}
process.stdout.write(out.join('\n') + '\n');
