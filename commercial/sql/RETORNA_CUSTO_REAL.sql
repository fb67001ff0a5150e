-- The average unit cost of p_saldo units of product p_codigo, valued from the newest purchase
-- lines backwards and any rest at the company's historical real cost. The installation code's
-- cut-off date of the entries is fixed in the text when the function is created, as the old
-- server's procedure text was; a new code takes effect when the function is created again.
DO $criacao$
DECLARE
    codigo integer := coalesce((SELECT p.empresa FROM cadpar p LIMIT 1), 0);
    corte text := CASE codigo WHEN 106 THEN '2015-06-30' WHEN 92 THEN '2014-02-03'
                              WHEN 76 THEN '2011-11-01' WHEN 2 THEN '2011-10-01' END;
BEGIN
    EXECUTE format($texto$
CREATE FUNCTION RETORNA_CUSTO_REAL(p_codigo text, p_idempresa integer, p_saldo double precision,
                                   p_custocontabil integer)
RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_codigo citext := p_codigo;
    saldo double precision := CASE WHEN p_saldo <= 0 THEN 1 ELSE p_saldo END;
    corrido double precision := 0;
    valor double precision := 0;
    alcancado boolean := false;
    historico double precision;
    l record;
BEGIN
    -- newest first; an entry date that is empty comes last, as the old server sorted it
    FOR l IN SELECT coalesce(CASE WHEN p_custocontabil <> 0 THEN i.custocontabil ELSE i.custoreal END, 0) AS custo,
                    coalesce(i.quantida, 0)::double precision AS quant
               FROM cadnfei i
               JOIN cadnfe n ON n.auto = i.autocadnfe
              WHERE i.codpro = v_codigo
                AND n.idempresa IS NOT NULL AND n.naoatua IS NOT NULL
                AND (p_idempresa = 0 OR n.idempresa = p_idempresa)
                AND (p_custocontabil <> 0 OR n.naoatua = 0)
                AND (EXISTS (SELECT 1 FROM cadnatope o WHERE o.natureza = n.natopera AND o.somafat <> 0)
                     OR EXISTS (SELECT 1 FROM cadnatope o WHERE o.natureza = i.cfopitem AND o.somafat <> 0))
                AND (%1$L::timestamp IS NULL OR n.dtentr >= %1$L::timestamp)
              ORDER BY n.dtentr DESC NULLS LAST, n.auto DESC, i.auto DESC LOOP
        -- every line is read; the value stops growing at the first one that reaches the stock
        corrido := corrido + l.quant;
        IF NOT alcancado THEN
            IF corrido >= saldo THEN
                valor := valor + l.custo * (l.quant - (corrido - saldo));
                alcancado := true;
            ELSE
                valor := valor + l.custo * l.quant;
            END IF;
        END IF;
    END LOOP;
    IF corrido < saldo THEN
        -- the rest at the historical cost; a product without a per-company row takes 0
        SELECT e.custoreal_emp_hist INTO historico FROM cadproemp e
         WHERE e.codigo = v_codigo AND (p_idempresa = 0 OR e.idempresa = p_idempresa)
         ORDER BY e.idempresa LIMIT 1;
        valor := valor + coalesce(historico, 0) * (saldo - corrido);
    END IF;
    RETURN coalesce(valor / saldo, 0);
END
$$;
$texto$, corte);
END
$criacao$;
