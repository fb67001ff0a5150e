-- Customer demand of a product in one company (the sales-order lines in the form chosen at
-- creation, as GET_COMPROMETIDO_PEDVEN).
DO $do$
DECLARE
    instalacao integer;
    curitiba integer;
    quant text := 'v.quant';
    status text := '';
BEGIN
    SELECT c.empresa, c.padcuritiba INTO instalacao, curitiba FROM cadpar c LIMIT 1;
    IF instalacao IN (82, 92) THEN
        quant := 'coalesce(v.qtdcomprometido, 0)';
    ELSIF instalacao = 21 AND curitiba = 1 THEN
        status := ' AND v.codstatus = 1';
    END IF;
    EXECUTE format($f$
CREATE FUNCTION GET_COMPROMETIDO_PEDVEN_EMPRESA(p_produto text, p_empresa integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT (coalesce((SELECT sum(%1$s - coalesce(v.quantfat, 0)) FROM cadpedven v
                      WHERE v.produto = p_produto::citext AND v.idempresa = p_empresa AND v.fat = 0
                        AND %1$s <> coalesce(v.quantfat, 0)%2$s), 0)
          + coalesce((SELECT sum((%1$s - coalesce(v.quantfat, 0)) * coalesce(k.quant, 0))
                      FROM cadkitven k JOIN cadpedven v ON v.auto = k.nrmov
                      WHERE k.produto = p_produto::citext AND k.tipo = 'PV' AND v.idempresa = p_empresa AND v.fat = 0
                        AND %1$s <> coalesce(v.quantfat, 0)%2$s), 0)
          + coalesce((SELECT sum(i.quant - i.qtdfat - i.qtdlib)
                      FROM cadpeditem i JOIN cadped c ON c.nrped = i.nrped JOIN cadtipomov t ON t.auto = c.tipomov
                      WHERE i.codpro = p_produto::citext AND i.situacao = 0 AND c.situacao = 0
                        AND t.faturamento = 1 AND c.empresa = p_empresa), 0)
          + coalesce((SELECT sum(s.quant - coalesce(s.qtdfat, 0))
                      FROM cadpedsev s JOIN cadordsev o ON o.nrficha = s.nrserv
                      WHERE s.produto = p_produto::citext AND s.tipo = 'P' AND o.idempresa = p_empresa
                        AND s.quant - coalesce(s.qtdfat, 0) > 0), 0)
          + coalesce((SELECT sum(a.qtd - coalesce(a.qtdfat, 0))
                      FROM cadasstecpro a JOIN cadasstec t ON t.id = a.idcadasstec
                      WHERE a.codpro = p_produto::citext AND t.idempresa = p_empresa
                        AND a.qtd - coalesce(a.qtdfat, 0) > 0), 0))::double precision
$$$f$, quant, status);
END
$do$;
